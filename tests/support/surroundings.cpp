// SPDX-License-Identifier: ISC
#include "surroundings.hpp"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/personality.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "case_file.hpp"

namespace surroundings {

namespace {

// The limits a row can set: the word's key, setrlimit's resource, and the
// unit of the word's value.
struct LimitWord {
  std::string_view key;
  int resource;
  rlim_t unit;
};
constexpr LimitWord limit_words[] = {
    {"stack", RLIMIT_STACK, 1024}, {"fsize", RLIMIT_FSIZE, 1}, {"as", RLIMIT_AS, 1024}, {"nofile", RLIMIT_NOFILE, 1}};

// The words that stand alone and set a flag.
struct FlagWord {
  std::string_view word;
  bool Common::*flag;
};
constexpr FlagWord flag_words[] = {{"stop", &Common::stop_in_write},        {"nonblocking", &Common::nonblocking},
                                   {"norandom", &Common::no_randomisation}, {"nogetrlimit", &Common::no_getrlimit},
                                   {"noprlimit", &Common::no_prlimit},      {"edge", &Common::at_edge}};

constexpr std::string_view stdout_words[] = {"pipe", "file", "full", "closed", "gone", "eventfd", "dgram"};

// Whether the shared words take the word.
bool take(const Word& w, Common& where) {
  if (std::find(std::begin(stdout_words), std::end(stdout_words), w.text) != std::end(stdout_words)) {
    where.stdout_is = w.text;
    return true;
  }
  for (const FlagWord& f : flag_words)
    if (w.text == f.word) {
      where.*f.flag = true;
      return true;
    }
  if (w.value.empty()) return false;
  if (w.key == "env") {
    where.environment_bytes = std::stol(w.value);
    return true;
  }
  if (w.key == "envs") {
    where.environment_variables = std::stoi(w.value);
    return true;
  }
  if (w.key == "runs") {
    where.runs = std::stoi(w.value);
    return true;
  }
  for (const LimitWord& l : limit_words)
    if (w.key == l.key) {
      where.limits.emplace_back(l.resource, w.value == "unlimited" ? RLIM_INFINITY : std::stoull(w.value) * l.unit);
      return true;
    }
  return false;
}

// Whether the child sleeps with the pipe full (less than a page of it free,
// since writes fill it in pages).
bool sleeps_at_full_pipe(pid_t child, int read_end) {
  int queued = 0;
  const int capacity = fcntl(read_end, F_GETPIPE_SZ);
  const auto page = static_cast<int>(sysconf(_SC_PAGESIZE));
  if (ioctl(read_end, FIONREAD, &queued) != 0 || queued <= capacity - page) return false;
  return state_of(child) == 'S';
}

// The number of the system call the child sleeps in, or -1.
long system_call_of(pid_t child) {
  std::ifstream call("/proc/" + std::to_string(child) + "/syscall");
  long number = -1;
  call >> number;
  return number;
}

// Whether the child sleeps in a write or in a wait for room: writev, poll or
// ppoll, by Linux's numbers for x86-64.
bool sleeps_in_write(pid_t child) {
  const long call = system_call_of(child);
  return call == 20 || call == 7 || call == 271;
}

// The one variable of an environment of bytes in all, its NUL included.
std::string pinned_variable(long bytes) {
  std::string variable = "E=";
  variable.resize(std::max<std::size_t>(static_cast<std::size_t>(bytes) - 1, 2), 'e');
  return variable;
}

// Makes the calls that read a limit, as where says, fail with EPERM in this
// process and what it execs, through a seccomp filter: getrlimit (with, on
// the 32-bit processors, the older ugetrlimit beside it), and prlimit64; every
// other call is allowed. Returns whether the filter is in place.
bool refuse_limit_reads(const Common& where) {
  std::vector<long> calls;
  if (where.no_prlimit) calls.push_back(SYS_prlimit64);
  if (where.no_getrlimit) {
#ifdef SYS_getrlimit
    calls.push_back(SYS_getrlimit);
#endif
#ifdef SYS_ugetrlimit
    calls.push_back(SYS_ugetrlimit);
#endif
  }
  const auto count = static_cast<unsigned char>(calls.size());
  // The number of the call, a jump to the refusal for each of calls, and the
  // allowance, which the last jump falls through to.
  std::vector<sock_filter> program{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (unsigned char i = 0; i < count; ++i)
    program.push_back(
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(calls[i]), static_cast<unsigned char>(count - i), 0));
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Whether where sets a stack limit that is not unlimited.
bool stack_limited(const Common& where) {
  return std::any_of(where.limits.begin(), where.limits.end(),
                     [](const auto& l) { return l.first == RLIMIT_STACK && l.second != RLIM_INFINITY; });
}

}  // namespace

bool Common::may_not_start() const {
  return stack_limited(*this) || pins_environment(*this) || no_randomisation || no_getrlimit || no_prlimit;
}

std::string padded_one(const std::vector<std::string>& arguments, std::size_t more) {
  std::size_t length = more;
  for (const std::string& a : arguments) length += a.size() + 1;
  return "1" + std::string(length > 2 ? length - 2 : 0, ' ');
}

void as_probe(Common& where) {
  where.stdout_is = "pipe";
  where.stop_in_write = where.nonblocking = false;
  where.no_randomisation = true;
}

std::string settle_layout(Common& where, const std::function<std::string(std::size_t more)>& probe) {
  if (std::string why = probe(0); !why.empty()) return why;
  if (!where.no_randomisation && !probe(largest_random_gap).empty()) {
    where.no_randomisation = true;
    where.runs = 1;
  }
  return "";
}

void read_words(const std::vector<std::string>& words, Common& where, const OwnWords& own) {
  for (const std::string& text : words) {
    const std::size_t equals = text.find('=');
    const Word w{text, text.substr(0, equals), equals == std::string::npos ? "" : text.substr(equals + 1)};
    where.keys.push_back(w.key);
    if (!(own && own(w)) && !take(w, where)) where.error = "unknown surroundings " + text;
  }
  if (where.environment_bytes >= 0 && where.environment_variables >= 0)
    where.error = "env and envs each set the whole environment: one of them at most";
  if (where.at_edge && (where.environment_bytes >= 0 || where.environment_variables >= 0 || !where.no_randomisation))
    where.error = "edge finds the environment itself, and needs norandom: the edge moves with the layout";
  if (where.at_edge && !stack_limited(where))
    where.error = "edge needs a stack limit, the room that the environment it finds is measured against";
}

std::string above_hard_limit(int resource, rlim_t value) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || (limit.rlim_max != RLIM_INFINITY && value > limit.rlim_max))
    return "a limit above the hard limit here (ulimit -H)";
  return "";
}

bool pins_environment(const Common& where) { return where.environment_bytes >= 0 || where.environment_variables >= 0; }

std::vector<std::string> pinned_environment(const Common& where) {
  std::vector<std::string> variables;
  if (where.environment_bytes > 0) variables.push_back(pinned_variable(where.environment_bytes));
  for (int i = 1; i <= where.environment_variables; ++i) variables.push_back("E" + std::to_string(i) + "=e");
  return variables;
}

void redirect_standard_output(const std::string& stdout_is, int pipe_end, int file) {
  if (stdout_is == "full") {
    dup2(open("/dev/full", O_WRONLY), 1);
  } else if (stdout_is == "closed") {
    close(1);
  } else if (stdout_is == "file") {
    dup2(file, 1);
  } else {
    dup2(pipe_end, 1);
  }
}

void enter(const Common& where, std::string_view runner) {
  for (const auto& [resource, value] : where.limits) {
    rlimit limit{};
    getrlimit(resource, &limit);
    limit.rlim_cur = value;
    // Above the hard limit: the row would run under another limit than its own.
    if (setrlimit(resource, &limit) != 0) fail_in_child(std::string(runner) + ": cannot set a limit");
  }
  if (where.no_randomisation && personality(ADDR_NO_RANDOMIZE) == -1) _exit(126);
  if ((where.no_getrlimit || where.no_prlimit) && !refuse_limit_reads(where)) _exit(126);
}

void fail_in_child(std::string_view what) {
  const std::string why = std::string(what) + ": " + std::strerror(errno) + "\n";
  (void)!write(2, why.data(), why.size());
  _exit(127);
}

long fill_nonblocking(int write_end) {
  if (fcntl(write_end, F_SETFL, O_NONBLOCK) != 0) return -1;
  const std::string page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), '.');
  long filled = 0;
  for (ssize_t n; (n = write(write_end, page.data(), page.size())) > 0;) filled += n;
  return errno == EAGAIN ? filled : -1;
}

char state_of(pid_t child) {
  std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() ? line[name_end + 2] : '?';
}

std::string wait_for_full_pipe(pid_t child, int read_end, bool in_write) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!(sleeps_at_full_pipe(child, read_end) && (!in_write || sleeps_in_write(child)))) {
    if (state_of(child) == 'Z') return in_write ? "ended before it waited on the full pipe" : "";
    if (std::chrono::steady_clock::now() > deadline) return "never waited on a full pipe";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return "";
}

std::string stop_and_continue(pid_t child, int read_end, std::string_view what) {
  if (std::string why = wait_for_full_pipe(child, read_end); !why.empty()) return why;
  int wstatus = 0;
  if (kill(child, SIGSTOP) != 0 || waitpid(child, &wstatus, WUNTRACED) != child || !WIFSTOPPED(wstatus))
    return "could not stop the " + std::string(what);
  if (kill(child, SIGCONT) != 0) return "could not continue the " + std::string(what);
  return "";
}

std::string drain(const std::vector<int>& fds, std::vector<std::string*> outputs, pid_t child, int datagrams,
                  std::string* datagram_output) {
  std::vector<pollfd> polled;
  polled.reserve(fds.size() + 1);
  for (int fd : fds) polled.push_back({fd, POLLIN, 0});
  // Last, so that it stays while the others are taken out; a datagram takes
  // one read, as long as the buffer holds it.
  if (datagrams >= 0) {
    polled.push_back({datagrams, POLLIN, 0});
    outputs.push_back(datagram_output);
  }
  const std::size_t endless = datagrams >= 0 ? 1 : 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  char buffer[65536];
  while (polled.size() > endless) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(polled.data(), polled.size(), static_cast<int>(left.count())) == 0) {
      kill(child, SIGKILL);
      return overran_text();
    }
    for (std::size_t i = 0; i < polled.size();) {
      if (polled[i].revents == 0) {
        ++i;
        continue;
      }
      const ssize_t n = read(polled[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        outputs[i]->append(buffer, static_cast<std::size_t>(n));
        ++i;
      } else if ((n < 0 && errno == EINTR) || polled[i].fd == datagrams) {
        ++i;  // read again, and a datagram socket stays till the others end
      } else {
        polled.erase(polled.begin() + static_cast<std::ptrdiff_t>(i));
        outputs.erase(outputs.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  if (datagrams >= 0)
    for (ssize_t n; (n = recv(datagrams, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
      datagram_output->append(buffer, static_cast<std::size_t>(n));
  return "";
}

std::string overran_text() { return "did not end within " + std::to_string(timeout_ms) + " ms, and was killed"; }

bool overran(std::string_view failure) { return failure.find(overran_text()) != std::string_view::npos; }

Ended wait_for(pid_t child) {
  Ended ended;
  rusage usage{};
  // Once its pipes have ended the child has all but ended too: it is looked
  // at again and again, sooner at first, until the time limit.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  auto pause = std::chrono::microseconds(20);
  pid_t got;
  while ((got = wait4(child, &ended.wstatus, WNOHANG, &usage)) == 0 || (got < 0 && errno == EINTR)) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      ended.failure = overran_text();
      while (wait4(child, &ended.wstatus, 0, &usage) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(2 * pause, std::chrono::microseconds(10'000));
  }
  ended.max_rss_kib = usage.ru_maxrss;
  ended.wake_ups = usage.ru_nvcsw;
  ended.cpu_ms =
      (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
  return ended;
}

std::string take_file(int file, const char* name) {
  std::ifstream written(name, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
  close(file);
  unlink(name);
  return bytes;
}

std::string shown_words(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) {
    std::string shown = cases::escaped(w);
    if (shown.size() > 80) shown = shown.substr(0, 60) + "...\" (" + std::to_string(w.size()) + " bytes)";
    text += (text.empty() ? "" : " ") + shown;
  }
  return text;
}

}  // namespace surroundings
