// Runs a built program once for each row of a case file and compares its
// standard output, standard error and exit status byte for byte.
//
//   e2e_runner PROGRAM CASES [gtest flags]
//
// Columns of a row:
//   arguments | exit status | standard output | standard error | standard output is
// Each field of the first column is one argument. The last column says where
// standard output goes: "pipe" (captured, the default), "full" (/dev/full),
// "closed", or "gone" (a pipe whose reader has gone). Only a pipe is captured,
// so a row with another one expects no standard output of its own.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/case_file.hpp"

namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;      // exit status, or -1 if it did not exit
  long max_rss_kib = 0;  // the most memory the run held at once
  std::string failure;  // why the run itself went wrong, or ""
};

// Bounds far above what any run needs, even under the sanitizers: they catch a
// hang or a runaway allocation, they do not time anything.
constexpr int timeout_ms = 20000;
constexpr long max_rss_kib = 256 * 1024;

// Reads the two pipes to their ends, each as far as it is open.
void drain(int out_fd, int err_fd, Outcome& o, pid_t child) {
  std::vector<pollfd> fds;
  if (out_fd >= 0) fds.push_back({out_fd, POLLIN, 0});
  if (err_fd >= 0) fds.push_back({err_fd, POLLIN, 0});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  char buffer[65536];
  while (!fds.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(fds.data(), fds.size(), static_cast<int>(left.count())) == 0) {
      kill(child, SIGKILL);
      o.failure = "did not end within " + std::to_string(timeout_ms) + " ms";
      break;
    }
    for (std::size_t i = 0; i < fds.size();) {
      if (fds[i].revents == 0) { ++i; continue; }
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (fds[i].fd == out_fd ? o.out : o.err).append(buffer, static_cast<std::size_t>(n));
        ++i;
      } else if (n < 0 && errno == EINTR) {
        ++i;
      } else {
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
}

Outcome run(const std::string& program, const std::vector<std::string>& arguments, const std::string& stdout_is) {
  Outcome o;
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  if (pipe(err_pipe) != 0 || pipe(out_pipe) != 0) return {{}, {}, -1, 0, std::strerror(errno)};
  if (stdout_is == "gone") {
    close(out_pipe[0]);  // before the child exists, so it never has a reader
    out_pipe[0] = -1;
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    if (stdout_is == "full") {
      dup2(open("/dev/full", O_WRONLY), 1);
    } else if (stdout_is == "closed") {
      close(1);
    } else {
      dup2(out_pipe[1], 1);
    }
    dup2(err_pipe[1], 2);
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      if (fd > 2) close(fd);
    signal(SIGPIPE, SIG_DFL);  // the program must deal with it itself
    execv(program.c_str(), argv.data());
    const std::string why = std::string("e2e_runner: cannot run the program: ") + std::strerror(errno) + "\n";
    (void)!write(2, why.data(), why.size());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (child < 0) o.failure = std::string("fork: ") + std::strerror(errno);
  else drain(stdout_is == "pipe" ? out_pipe[0] : -1, err_pipe[0], o, child);
  if (out_pipe[0] >= 0) close(out_pipe[0]);
  close(err_pipe[0]);
  if (child > 0) {
    int wstatus = 0;
    rusage usage{};
    while (wait4(child, &wstatus, 0, &usage) < 0 && errno == EINTR) {
    }
    o.max_rss_kib = usage.ru_maxrss;
    if (WIFEXITED(wstatus)) o.status = WEXITSTATUS(wstatus);
    else if (o.failure.empty()) o.failure = "killed by signal " + std::to_string(WTERMSIG(wstatus));
  }
  return o;
}

std::string describe(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "(no arguments)";
  std::string text;
  for (const std::string& a : arguments) {
    std::string shown = cases::escaped(a);
    if (shown.size() > 80) shown = shown.substr(0, 60) + "...\" (" + std::to_string(a.size()) + " bytes)";
    text += (text.empty() ? "" : " ") + shown;
  }
  return text;
}

class Case : public testing::Test {
 public:
  Case(std::string program, cases::Row row) : program_(std::move(program)), row_(std::move(row)) {}

  void TestBody() override {
    const std::vector<std::string> arguments = row_.fields(0);
    const std::string status = row_.joined(1);
    const std::string stdout_is = row_.columns.size() > 4 ? row_.joined(4) : "pipe";
    ASSERT_TRUE(stdout_is == "pipe" || stdout_is == "full" || stdout_is == "closed" || stdout_is == "gone")
        << "line " << row_.line << ": unknown standard output " << stdout_is;
    ASSERT_FALSE(status.empty()) << "line " << row_.line << ": no exit status";

    const Outcome o = run(program_, arguments, stdout_is);
    SCOPED_TRACE("case at line " + std::to_string(row_.line) + ": " + describe(arguments));
    ASSERT_EQ(o.failure, "");
    EXPECT_EQ(o.status, std::stoi(status));
    EXPECT_EQ(cases::escaped(o.out), cases::escaped(row_.joined(2))) << "standard output";
    EXPECT_EQ(cases::escaped(o.err), cases::escaped(row_.joined(3))) << "standard error";
    EXPECT_LT(o.max_rss_kib, max_rss_kib) << "memory held, KiB";
  }

 private:
  std::string program_;
  cases::Row row_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROGRAM CASES [gtest flags]\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const cases::CaseFile file = cases::read_case_file(argv[2]);
  if (!file.error.empty()) {
    std::fprintf(stderr, "%s\n", file.error.c_str());
    return 2;
  }
  std::string suite = program.substr(program.find_last_of('/') + 1);
  for (const cases::Row& row : file.rows) {
    const std::string name = "line_" + std::to_string(row.line);
    testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, argv[2], row.line,
                          [=]() -> testing::Test* { return new Case(program, row); });
  }
  return RUN_ALL_TESTS();
}
