// SPDX-License-Identifier: ISC
// Runs a built program once for each row of a case file and compares its
// standard output, standard error and exit status byte for byte.
//
//   e2e_runner PROGRAM CASES [--sanitized] [--coverage] [--emulator=COMMAND]
//              [--launcher=LAUNCHER] [--wasi=LAUNCHER] [gtest flags]
//
// Columns of a row:
//   arguments | exit status | standard output | standard error | surroundings
// Each field of the first column is one argument. The last column says what
// the program runs in, as words:
//   pipe      standard output is a pipe that is read (the default)
//   file      standard output is a file, read once the program has ended
//   full      standard output is /dev/full
//   closed    standard output is closed
//   gone      standard output is a pipe whose reader has gone
//   eventfd   standard output is a non-blocking eventfd at the highest count
//             at which poll still says it takes bytes, so that every write
//             of it is refused (EAGAIN): the program is left so for
//             refused_ms, must not end, must take less than a quarter of
//             that time on the processor, and may wake only a few times
//             (the back-off's unit); then the count is emptied, and
//             what the program writes next, 8 bytes, is its output
//   dgram     standard output is a datagram socket whose send buffer is the
//             smallest the kernel gives (4,608 bytes), read while the
//             program runs, each datagram whole
//   stack=K   a soft stack limit of K KiB
//   fsize=B   a file-size limit of B bytes
//   as=K      an address-space limit of K KiB
//   nofile=N  a limit of N open files
//             (each of these four =unlimited: no limit, as ulimit -s unlimited)
//   stop      once the pipe is full and the program waits in its write, the
//             program is stopped and continued before the pipe is read
//   nonblocking  the pipe is in non-blocking mode, as another process that
//             shares it may have set it, and full when the program starts; it
//             is read once the program waits for room, or has ended (for a
//             program for Windows, the launcher's pipe in PIPE_NOWAIT mode,
//             read a while after the start, as its --nowait says)
//   env=B     the program's environment is one variable of B bytes in all,
//             instead of the runner's (the stack left depends on it)
//   envs=N    the program's environment is N short variables, instead of
//             the runner's (a walk over it may go wrong by its count)
//   norandom  no address-space randomisation (as setarch -R)
//   edge      the environment is one variable, the largest under which "1",
//             padded to the row's length, still runs here (found by
//             bisection, a probe a step); needs norandom and a stack limit
//   nogetrlimit  getrlimit fails (a seccomp filter), as it may in a sandbox
//   noprlimit  prlimit64, the other call that reads a limit, fails so; with
//             both words nothing says what the stack's limit is
//   runs=N    the row runs N times, for surroundings whose outcome depends
//             on the layout the kernel chose
//   windows   a row of Windows' own (tests/windows/): its first column, joined
//             by single spaces, is the whole command line, the program's
//             name included, and what it expects is what Windows gives
// A row that sets a stack limit, an environment, norandom, nogetrlimit or
// noprlimit first runs the program on "1" in the same surroundings, padded
// with blanks to the length of the row's arguments (which take the stack
// too), without randomisation, and is skipped where even that cannot run:
// the program could not start there. Where the row leaves the layout to
// chance, "1" runs once more with the most that randomisation can add to the
// stack; where that fails, some layouts leave no room to start in, and the
// row runs without randomisation instead, once: its outcome must not hang on
// the layout's luck.
// Only a pipe, a file, an eventfd or a datagram socket is captured, so a row
// with another standard output expects none of its own.
//
// A program built for the sanitizers (--sanitized) or with coverage counters
// (--coverage) cannot run under some of these limits; the rows that set them
// are skipped, and say why (unfit_surroundings). A program of another
// processor is started through its emulator (--emulator=COMMAND, as
// --emulator=/usr/bin/qemu-aarch64-static: COMMAND's blank-separated words
// before the program), and the rows that the emulator cannot hold are skipped
// in the same way.
//
// A program for Windows is started through a launcher (--launcher=LAUNCHER,
// tests/windows/launcher.cpp, itself run by the emulator, Wine), which reads
// the command line from a file: the program's file name and the row's
// arguments joined by single spaces, so that the program gets every byte as
// the row has it. Windows holds no NUL in a command line and none longer
// than 32,767 characters; a row that needs either, or Linux's surroundings
// (limits, signals, the environment, seccomp), is skipped, and says why. A
// non-blocking pipe is the launcher's own (--nowait), which it reads into
// the runner's pipe. A failed write ends there with Windows' own code,
// so only the Windows rows hold those.
//
// A WebAssembly module is started through its launcher in node
// (--wasi=LAUNCHER, tests/wasm/launcher.mjs, run by the emulator, node),
// which reads the words from a file, each ended by a NUL as exec lays them
// out, so that the module gets every byte as the row has it. WASI has no
// limits, signals, environment or seccomp, node opens a closed standard
// output on /dev/null before the launcher runs, and the shim's outputs never
// refuse a write: the rows that need any of these are skipped, and say why.
#include <fcntl.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../support/row_test.hpp"
#include "../support/surroundings.hpp"

namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;       // exit status, or -1 if it did not exit
  long max_rss_kib = 0;  // the most memory the run held at once
  long cpu_ms = 0;       // the time the run took on the processor
  long wake_ups = 0;     // the times the run slept in a call and woke again
  std::string failure;   // why the run itself went wrong, or ""
};

// How long a program is left with a standard output that refuses every
// write though poll says it takes bytes (eventfd).
constexpr int refused_ms = 300;

// The most wake-ups of a program in those refused_ms. A back-off in
// milliseconds (1, 2, 4, ... 128, then 128 each) sleeps about ten times
// there, and a program wakes a few times more as it starts, or under an
// emulator (12 under qemu-x86_64); one in microseconds wakes some 1,500 times,
// and takes too little processor time for the bound on that to see it.
constexpr long max_refused_wake_ups = 100;

// An eventfd's count is at most UINT64_MAX - 1; poll says it takes bytes
// below that, and a write is refused where the count it adds would reach it.
// At UINT64_MAX - 2 only a count of 1 fits, and a program's 8 bytes of text
// never are one.
int refusing_eventfd() {
  const int fd = eventfd(0, EFD_NONBLOCK);
  const std::uint64_t count = UINT64_MAX - 2;
  if (fd >= 0 && write(fd, &count, sizeof count) != sizeof count) {
    close(fd);
    return -1;
  }
  return fd;
}

// Leaves the child refused_ms with the eventfd as its standard output, then
// empties its count, so that the child's next write goes through. Returns
// why the child did not wait, or "".
std::string refuse_for_a_while(pid_t child, int fd) {
  std::this_thread::sleep_for(std::chrono::milliseconds(refused_ms));
  if (surroundings::state_of(child) == 'Z') return "ended while its standard output refused every write";
  std::uint64_t count = 0;
  return read(fd, &count, sizeof count) == sizeof count ? "" : "could not empty the eventfd";
}

// What the child wrote to the eventfd since it was emptied: the 8 bytes of
// the count, as the child wrote them (a count, as an eventfd holds it, is
// the machine's own order), or "" where it wrote nothing.
std::string written_to(int fd) {
  std::uint64_t count = 0;
  if (read(fd, &count, sizeof count) != sizeof count) return "";
  return {reinterpret_cast<const char*>(&count), sizeof count};
}

// A datagram socket pair: [0] the runner's end, [1] the program's, with the
// smallest send buffer (the kernel doubles what it is asked for, and has a
// floor above 1), which a long write does not fit (EMSGSIZE).
bool open_datagram_sockets(int ends[2]) {
  const int smallest = 1;
  return socketpair(AF_UNIX, SOCK_DGRAM, 0, ends) == 0 &&
         setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest) == 0;
}

// What a row's program runs in: its last column, the shared words and the
// runner's own.

struct Surroundings : surroundings::Common {
  bool windows_row = false;
};

Surroundings read_surroundings(const cases::Fields& words) {
  Surroundings s;
  surroundings::read_words(words, s, [&s](const surroundings::Word& w) {
    if (w.text != "windows") return false;
    s.windows_row = true;
    return true;
  });
  if ((s.stop_in_write || s.nonblocking) && s.stdout_is != "pipe")
    s.error = "stop and nonblocking need standard output to be a pipe";
  return s;
}

// The surroundings that a program of a kind of build cannot run in, and why,
// by the key of a word (as, of as=K). Under the sanitizers, the shadow memory
// needs far more address space than any limit of a row. With coverage
// counters, libgcov writes them out at exit, under the row's limits too: past
// a file-size limit each of its writes fails, and it says so on standard
// error, and under an address-space limit the memory it needs cannot be had,
// and it crashes. Both builds link dynamically, and a program that may open no
// file cannot load its libraries. qemu-user, which runs this runner too in a
// cross build, lays out the program's stack itself, applies no address-space
// limit that a program sets (it would limit qemu's own memory), opens the
// program's file to load it, and refuses seccomp filters.
struct Unfit {
  std::string_view build;  // the runner's flag for the kind of build
  std::string_view key;
  const char* why;
};
constexpr Unfit unfit_surroundings[] = {
    {"--sanitized", "as", "an address-space limit under the sanitizers"},
    {"--sanitized", "nofile", "an open-file limit under the sanitizers, whose programs load libraries"},
    {"--coverage", "nofile", "an open-file limit with coverage counters, whose programs load libraries"},
    {"--coverage", "as", "an address-space limit with coverage counters, which libgcov needs memory to write"},
    {"--coverage", "fsize", "a file-size limit with coverage counters, which libgcov cannot write past"},
    {"--launcher", "stack", "a stack limit, which Windows does not have: its programs reserve their stack when linked"},
    {"--launcher", "as", "an address-space limit, which Windows does not have"},
    {"--launcher", "nofile", "an open-file limit, which Windows does not have"},
    {"--launcher", "fsize", "a file-size limit, which Windows does not have"},
    {"--launcher", "nogetrlimit", "a getrlimit that fails, which a Windows program never calls"},
    {"--launcher", "noprlimit", "a prlimit64 that fails, which a Windows program never calls"},
    {"--launcher", "env", "an environment of a given size, which takes no room on a Windows program's stack"},
    {"--launcher", "envs", "an environment of a given count, which a Windows program never walks"},
    {"--launcher", "edge", "the largest environment that lets a program start, on Linux's stack"},
    {"--launcher", "norandom", "no address-space randomisation, a Linux personality"},
    {"--launcher", "stop", "a stop and continue, which are Linux's signals"},
    {"--launcher", "eventfd", "an eventfd, which is Linux's"},
    {"--launcher", "dgram", "a datagram socket for standard output, whose sends are sized by Linux"},
    {"--wasi", "stack", "a stack limit, which WASI does not have: a module's stack is set when it is linked"},
    {"--wasi", "as", "an address-space limit, which WASI does not have"},
    {"--wasi", "nofile", "an open-file limit, which WASI does not have"},
    {"--wasi", "fsize", "a file-size limit, whose signal would end node itself"},
    {"--wasi", "nogetrlimit", "a getrlimit that fails, which a module never calls"},
    {"--wasi", "noprlimit", "a prlimit64 that fails, which a module never calls"},
    {"--wasi", "env", "an environment of a given size, which a module is not given"},
    {"--wasi", "envs", "an environment of a given count, which a module is not given"},
    {"--wasi", "edge", "the largest environment that lets a program start, on Linux's stack"},
    {"--wasi", "norandom", "no address-space randomisation, a Linux personality"},
    {"--wasi", "stop", "a stop and continue, which are Linux's signals"},
    {"--wasi", "eventfd", "an eventfd, which is Linux's"},
    {"--wasi", "dgram", "a datagram socket for standard output, whose sends are sized by Linux"},
    {"--wasi", "nonblocking", "a non-blocking output, which the shim's writes never meet"},
    {"--wasi", "closed", "a closed standard output, which node opens on /dev/null before the launcher runs"},
    {"--emulator", "stack", "a stack limit through the emulator, which lays out and sizes the program's stack itself"},
    {"--emulator", "as", "an address-space limit through the emulator, which it would hold to its own memory"},
    {"--emulator", "nofile", "an open-file limit through the emulator, which must open the program to load it"},
    {"--emulator", "nogetrlimit", "a getrlimit that fails through the emulator, which refuses seccomp filters"},
    {"--emulator", "noprlimit", "a prlimit64 that fails through the emulator, which refuses seccomp filters"},
    // The runner's emulator turns the count it reads from an eventfd into the
    // guest's order, but the program's, another emulator that does not know
    // the descriptor for one, writes its bytes as they are: on a big-endian
    // processor they come back reversed. (A key that no word has, elsewhere.)
    {"--emulator", std::endian::native == std::endian::big ? "eventfd" : "",
     "an eventfd through the emulator on a big-endian processor, whose count only the runner's emulator converts"},
};

// The longest command line that Windows holds, in characters, its NUL not
// counted.
constexpr std::size_t windows_line_limit = 32767 - 1;

// The Windows name of a file of this machine: Wine's drive Z: is its root.
std::string windows_path(const std::string& path) {
  std::string name = "Z:" + path;
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

bool is_build_flag(std::string_view flag) {
  return std::any_of(std::begin(unfit_surroundings), std::end(unfit_surroundings),
                     [flag](const Unfit& u) { return u.build == flag; });
}

// Why a program of the builds cannot run in the surroundings, or "".
std::string unfit(const std::vector<std::string_view>& builds, const Surroundings& where) {
  for (const Unfit& u : unfit_surroundings)
    if (std::find(builds.begin(), builds.end(), u.build) != builds.end() &&
        std::find(where.keys.begin(), where.keys.end(), u.key) != where.keys.end())
      return u.why;
  return "";
}

// Why the child cannot run under the limits here, where one is above the
// runner's own hard limit, or "".
std::string above_hard_limit(const Surroundings& where) {
  for (const auto& [resource, value] : where.limits)
    if (std::string why = surroundings::above_hard_limit(resource, value); !why.empty()) return why;
  return "";
}

// Runs the command, the program with the words that start it (its emulator's)
// before it, on the arguments.
Outcome run(const std::vector<std::string>& command, const std::vector<std::string>& arguments,
            const Surroundings& where) {
  Outcome o;
  // A run that could not be set up, for the reason the call that failed gives.
  const auto failed = [&o] {
    o.failure = std::strerror(errno);
    return o;
  };
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  if (pipe(err_pipe) != 0 || pipe(out_pipe) != 0) return failed();
  // The flag belongs to the pipe's open file, which the child's standard output shares.
  const long filler = where.nonblocking ? surroundings::fill_nonblocking(out_pipe[1]) : 0;
  if (filler < 0) return failed();
  const std::string& stdout_is = where.stdout_is;
  if (stdout_is == "gone") {
    close(out_pipe[0]);  // before the child exists, so it never has a reader
    out_pipe[0] = -1;
  }
  char file_name[] = "/tmp/e2e_runner_stdout_XXXXXX";
  int file = -1;
  if (stdout_is == "file" && (file = mkstemp(file_name)) < 0) return failed();
  // A descriptor of the runner's own making: the eventfd, or the datagram
  // socket pair, whose [1] is the child's.
  int own[2] = {-1, -1};
  if (stdout_is == "eventfd" && (own[0] = own[1] = refusing_eventfd()) < 0) return failed();
  if (stdout_is == "dgram" && !open_datagram_sockets(own)) return failed();

  std::vector<char*> argv;
  argv.reserve(command.size() + arguments.size() + 1);
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> variables = surroundings::pinned_environment(where);
  std::vector<char*> pinned;
  pinned.reserve(variables.size() + 1);
  for (std::string& v : variables) pinned.push_back(v.data());
  pinned.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    if (own[1] >= 0)
      dup2(own[1], 1);
    else
      surroundings::redirect_standard_output(stdout_is, out_pipe[1], file);
    dup2(err_pipe[1], 2);
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], file, own[0], own[1]})
      if (fd > 2) close(fd);
    signal(SIGPIPE, SIG_DFL);  // the program must deal with these itself
    signal(SIGXFSZ, SIG_DFL);
    surroundings::enter(where, "e2e_runner");
    execve(argv[0], argv.data(), surroundings::pins_environment(where) ? pinned.data() : environ);
    surroundings::fail_in_child("e2e_runner: cannot run the program");
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (stdout_is == "dgram") close(own[1]);
  if (child < 0)
    o.failure = std::string("fork: ") + std::strerror(errno);
  else if (stdout_is == "eventfd")
    o.failure = refuse_for_a_while(child, own[0]);
  else if (where.stop_in_write)
    o.failure = surroundings::stop_and_continue(child, out_pipe[0], "program");
  else if (where.nonblocking)
    o.failure = surroundings::wait_for_full_pipe(child, out_pipe[0]);
  if (child > 0) {
    std::vector<int> fds = {err_pipe[0]};
    std::vector<std::string*> outputs = {&o.err};
    if (stdout_is == "pipe") {
      fds.push_back(out_pipe[0]);
      outputs.push_back(&o.out);
    }
    const int datagrams = stdout_is == "dgram" ? own[0] : -1;
    if (std::string why = surroundings::drain(fds, outputs, child, datagrams, &o.out); !why.empty()) o.failure = why;
  }
  o.out.erase(0, static_cast<std::size_t>(filler));
  if (out_pipe[0] >= 0) close(out_pipe[0]);
  close(err_pipe[0]);
  if (child > 0) {
    const surroundings::Ended ended = surroundings::wait_for(child);
    o.max_rss_kib = ended.max_rss_kib;
    o.cpu_ms = ended.cpu_ms;
    o.wake_ups = ended.wake_ups;
    if (o.failure.empty()) o.failure = ended.failure;
    if (WIFEXITED(ended.wstatus))
      o.status = WEXITSTATUS(ended.wstatus);
    else if (o.failure.empty())
      o.failure = "killed by signal " + std::to_string(WTERMSIG(ended.wstatus));
  }
  if (file >= 0) o.out = surroundings::take_file(file, file_name);
  if (stdout_is == "eventfd") o.out = written_to(own[0]);
  if (own[0] >= 0) close(own[0]);
  return o;
}

std::string describe(const std::vector<std::string>& arguments) {
  return arguments.empty() ? "(no arguments)" : surroundings::shown_words(arguments);
}

std::string joined_by_spaces(const std::vector<std::string>& words) {
  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) line += (i == 0 ? "" : " ") + words[i];
  return line;
}

// The file that hands the launcher a command line, removed with this.
class LineFile {
 public:
  // Writes the line; path() is empty where it could not be written.
  explicit LineFile(const std::string& line) {
    const int fd = mkstemp(name_);
    if (fd < 0) return;
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    close(fd);
    if (written) path_ = name_;
  }
  ~LineFile() { unlink(name_); }
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  char name_[32] = "/tmp/e2e_runner_line_XXXXXX";
  std::string path_;
};

// One row's run of the program, and its check (cases::register_rows).
class Case {
 public:
  Case(const std::vector<std::string>& command, const cases::Row& row, const std::vector<std::string_view>& builds)
      : command_(command), row_(row), builds_(builds) {}

  void check() {
    const std::string at = row_.at();
    const std::vector<std::string> arguments = row_.fields(0);
    const std::string status = row_.joined(1);
    const Surroundings read_where = read_surroundings(row_.fields(4));
    if (!read_where.error.empty()) return cases::fail_at(row_, "surroundings: " + read_where.error);
    if (status.empty()) return cases::fail_at(row_, "no exit status");
    const bool launched = std::find(builds_.begin(), builds_.end(), "--launcher") != builds_.end();
    if (!launched && read_where.windows_row)
      return cases::fail_at(row_, "a row of Windows' own, in a table registered without the launcher that runs it");
    if (const std::string why = unfit(builds_, read_where); !why.empty()) GTEST_SKIP() << at << ": " << why;
    if (const std::string why = above_hard_limit(read_where); !why.empty()) GTEST_SKIP() << at << ": " << why;
    const std::string& stdout_is = read_where.stdout_is;
    if (launched && !read_where.windows_row && (stdout_is == "full" || stdout_is == "closed" || stdout_is == "gone"))
      GTEST_SKIP() << at << ": a failed write, which ends with Windows' own code there (the Windows rows hold it)";

    const bool wasi = std::find(builds_.begin(), builds_.end(), "--wasi") != builds_.end();

    Surroundings where = read_where;
    if (where.may_not_start())
      if (const std::string why = settle_start(arguments, where); !why.empty()) {
        // A probe that hangs is a fault of the program's, not a place it cannot start in.
        if (surroundings::overran(why)) return cases::fail_at(row_, describe(arguments) + "\n  " + why);
        GTEST_SKIP() << at << ": " << why;
      }

    // A run that differs from the row is one failure at the row's file and
    // line, which says each way it differs once: for an output, where it
    // first differs, with a little of each side around it, and the define
    // that the expected bytes there came from.
    // Through the launcher the program's one argument is the file that holds
    // its command line: its file name and the row's arguments, or for a
    // Windows row the arguments alone.
    std::vector<std::string> handed = arguments;
    std::vector<std::string> command = command_;
    std::unique_ptr<LineFile> line_file;
    if (launched) {
      // The launcher makes the non-blocking pipe, and reads it into an
      // ordinary one of the runner's.
      if (where.nonblocking) command.insert(command.end() - 1, "--nowait");
      where.nonblocking = false;
      const std::string& program = command_.back();
      std::vector<std::string> words = arguments;
      if (!where.windows_row) words.insert(words.begin(), program.substr(program.find_last_of('\\') + 1));
      const std::string line = joined_by_spaces(words);
      if (line.find('\0') != std::string::npos)
        GTEST_SKIP() << at << ": a NUL, which a Windows command line cannot hold";
      if (line.size() > windows_line_limit)
        GTEST_SKIP() << at << ": a command line of " << line.size() << " characters, over Windows' limit of 32,767";
      line_file = std::make_unique<LineFile>(line);
      if (line_file->path().empty())
        return cases::fail_at(row_, "the command line could not be written for the launcher");
      handed = {windows_path(line_file->path())};
    }

    if (wasi) {
      // The module's name and the row's words, each cut at a NUL as exec
      // cuts it, and ended by one.
      const std::string& program = command_.back();
      std::string laid = program.substr(program.find_last_of('/') + 1) + '\0';
      for (const std::string& word : arguments) laid += word.substr(0, word.find('\0')) + '\0';
      line_file = std::make_unique<LineFile>(laid);
      ASSERT_NE(line_file->path(), "") << at << ": the words could not be written for the launcher";
      handed = {line_file->path()};
    }

    for (int i = 1; i <= where.runs; ++i) {
      const Outcome o = run(command, handed, where);
      cases::Differences d(row_);
      if (!o.failure.empty()) d.add(o.failure);
      d.compare("exit status", o.status < 0 ? "none" : std::to_string(o.status), 1);
      d.compare_bytes("standard output", o.out, 2);
      d.compare_bytes("standard error", o.err, 3);
      if (o.max_rss_kib >= surroundings::max_rss_kib)
        d.add(std::to_string(o.max_rss_kib) + " KiB of memory held, the most is " +
              std::to_string(surroundings::max_rss_kib));
      if (where.stdout_is == "eventfd" && o.cpu_ms >= refused_ms / 4)
        d.add(std::to_string(o.cpu_ms) + " ms on the processor while standard output refused every write, under " +
              "a quarter of " + std::to_string(refused_ms) + " ms expected");
      if (where.stdout_is == "eventfd" && o.wake_ups > max_refused_wake_ups)
        d.add("woke " + std::to_string(o.wake_ups) + " times while standard output refused every write, at most " +
              std::to_string(max_refused_wake_ups) + " expected");
      if (d.empty()) continue;
      d.report(describe(arguments) +
               (where.runs > 1 ? " (run " + std::to_string(i) + " of " + std::to_string(where.runs) + ")" : ""));
      break;
    }
  }

 private:
  // Whether "1", padded with blanks to the arguments' length and more bytes
  // beyond, runs in the surroundings without randomisation under an
  // environment of environment_bytes: "" where it does, else how it ended.
  std::string evaluates_1(const std::vector<std::string>& arguments, std::size_t more, const Surroundings& where,
                          long environment_bytes) {
    Surroundings plain = where;
    surroundings::as_probe(plain);
    plain.environment_bytes = environment_bytes;
    const Outcome one = run(command_, {surroundings::padded_one(arguments, more)}, plain);
    if (one.status == 0 && one.out == "1") return "";
    return one.failure.empty() ? "status " + std::to_string(one.status) : one.failure;
  }

  // Makes sure that the program starts where the row runs it, as the top of
  // this file says: finds the edge's environment, and fixes a layout that
  // luck would otherwise decide. Returns why the row cannot run, or "".
  std::string settle_start(const std::vector<std::string>& arguments, Surroundings& where) {
    if (where.at_edge) {
      // read_words took edge only beside a stack limit.
      const auto limit = std::find_if(where.limits.begin(), where.limits.end(), [](const auto& l) {
        return l.first == RLIMIT_STACK && l.second != RLIM_INFINITY;
      });
      // fits runs and too_much does not: "E=" alone is the smallest
      // variable, and no environment as large as the stack leaves room.
      long fits = 3;
      auto too_much = static_cast<long>(limit->second);
      if (evaluates_1(arguments, 0, where, too_much).empty()) return "1 runs even beside an environment as large";
      while (too_much - fits > 1) {
        const long middle = fits + (too_much - fits) / 2;
        (evaluates_1(arguments, 0, where, middle).empty() ? fits : too_much) = middle;
      }
      where.environment_bytes = fits;
    }
    const std::string why = surroundings::settle_layout(
        where, [&](std::size_t more) { return evaluates_1(arguments, more, where, where.environment_bytes); });
    return why.empty() ? "" : "the program cannot even evaluate 1 here (" + why + ")";
  }

  const std::vector<std::string>& command_;  // the program, after the words that start it
  const cases::Row& row_;
  const std::vector<std::string_view>& builds_;  // the flags of the kind of build
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The flags behind PROGRAM and CASES: the kinds of build, one of which is
  // a program run by an emulator, whose command then starts the program.
  std::vector<std::string_view> builds;
  std::vector<std::string> command;
  constexpr std::string_view emulator_flag = "--emulator=";
  constexpr std::string_view launcher_flag = "--launcher=";
  constexpr std::string_view wasi_flag = "--wasi=";
  bool emulator_named = true;
  std::string launcher;
  for (int i = 3; i < argc; ++i) {
    std::string_view flag = argv[i];
    if (flag.starts_with(launcher_flag)) {
      launcher = flag.substr(launcher_flag.size());
      flag = "--launcher";
    }
    if (flag.starts_with(wasi_flag)) {
      launcher = flag.substr(wasi_flag.size());
      flag = "--wasi";
    }
    if (flag.starts_with(emulator_flag)) {
      std::istringstream words{std::string(flag.substr(emulator_flag.size()))};
      for (std::string word; words >> word;) command.push_back(word);
      emulator_named = !command.empty();
      flag = "--emulator";
    }
    builds.push_back(flag);
  }
  // The launcher is a Windows program, which the emulator runs.
  const bool launcher_fits = launcher.empty() || std::find(builds.begin(), builds.end(), "--emulator") != builds.end();
  if (argc < 3 || !std::all_of(builds.begin(), builds.end(), is_build_flag) || !emulator_named || !launcher_fits) {
    std::fprintf(stderr,
                 "usage: %s PROGRAM CASES [--sanitized] [--coverage] [--emulator=COMMAND] [--launcher=LAUNCHER] "
                 "[--wasi=LAUNCHER] [gtest flags]\n",
                 argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const bool wasi = std::find(builds.begin(), builds.end(), "--wasi") != builds.end();
  if (wasi) {
    command.push_back(launcher);
    command.push_back(program);
  } else if (!launcher.empty()) {
    command.push_back(launcher);
    command.push_back(windows_path(program));
  } else {
    command.push_back(program);
  }
  const std::string case_path = argv[2];
  const cases::CaseFile file = cases::read_case_file(case_path);
  if (!file.error.empty()) {
    std::fprintf(stderr, "%s\n", file.error.c_str());  // the error names the file
    return 2;
  }
  cases::register_rows(file, [=](const cases::Row& row) { Case(command, row, builds).check(); });
  return RUN_ALL_TESTS();
}
