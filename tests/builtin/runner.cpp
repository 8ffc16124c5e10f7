// SPDX-License-Identifier: ISC
// Runs the programs as builtins of a shell, bash's loadable builtins or zsh's
// module: each row of a case file is one call of a builtin, in a shell of its
// own, compared byte for byte with what the row says. After every call the
// shell must go on, with the signal dispositions, mask and pending signals it
// had before the call.
//
//   builtin_runner SHELL LOADABLES PROGRAM CASES [--sanitized=RUNTIME] [--coverage] [gtest flags]
//
// SHELL is bash or zsh, told apart by its file's name. LOADABLES is the
// folder of the built builtins: bash's lib/bash, or zsh's lib/zsh, which
// holds exptools/exptools.so. With PROGRAM the name of a builtin, CASES is
// that program's end-to-end table (tests/e2e/PROGRAM.cases, whose format that
// file describes), each row's arguments the builtin's words. With PROGRAM
// "-", CASES is a table of this folder, whose rows name their builtin:
//   builtin | words | status | standard output | standard error | r afterwards | surroundings | setup
// status is the builtin's, or killed=SIG (INT, PIPE, HUP): the shell ends killed
// by SIGSIG, as it ends on an interrupt. r afterwards, where given, is
// "${r[*]}" after the call; r is "before" until then. setup is shell code run
// before the call. The shell's messages about the call are written as if the
// call had no line: "bash: exp: ...", "zsh:exp: ...", "zsh: ...".
//
// Surroundings are the end-to-end tables' words (pipe, file, full, closed,
// gone, stack=K, fsize=B, as=K, nofile=N, stop, nonblocking, env=B, envs=N,
// norandom, nogetrlimit, noprlimit, runs=N), which here are the shell's, and
// six more; rows with the program runner's eventfd, dgram or edge are
// skipped.
//   blocked   the shell starts with SIGPIPE and SIGXFSZ blocked, as a parent
//             may leave them
//   interrupt once the shell waits in the builtin's write, or in its wait for
//             room, on the full pipe, SIGINT is sent to the shell; the row's
//             standard output is what the call would write, of which only a
//             first part may be written
//   hangup    the same with SIGHUP, as when the shell's terminal goes away
//   send=SIG  once the shell waits in the builtin's write on the full pipe,
//             SIGSIG (PIPE, XFSZ, USR1) is sent to the shell, and the pipe is then
//             read to its end
//   interactive  the shell is interactive, on a terminal of its own, and
//             reads the runner's commands from it
//   depth=N   the call is made N shell functions deep
// The limits are set before the shell starts, as for a program, but for the
// open-file limit, which is set just around the call: the shell must open
// the builtin's file first. As for a program, a row whose shell may not even
// start (a stack limit, an environment, norandom, nogetrlimit, noprlimit)
// first has the builtin evaluate "1" there, the start probe that
// tests/e2e/runner.cpp describes (surroundings::settle_layout), and is
// skipped where even that fails.
//
// Under the sanitizers (--sanitized=RUNTIME) the shell starts with the
// AddressSanitizer runtime RUNTIME preloaded, which an instrumented builtin
// needs. The rows the shell cannot run in are skipped, and say why.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../support/row_test.hpp"
#include "../support/surroundings.hpp"

namespace {

// The shells that the runner drives.
enum class ShellKind { bash, zsh };

// The shell's side of every row: the builtin is loaded (each shell's way),
// the row's setup runs, and the call is made; then the shell reports on
// descriptor 3 the builtin's status, the signal lines of /proc before and
// after the call, and "${r[*]}". The runner's settings come as the first
// arguments, so that a row can set the shell's environment. All but the load
// is read alike by both shells. Every expansion is quoted, as a row's setup
// may change IFS, by which bash would split it. The status file is read whole
// at once and cut into lines in the shell, with no file between: read, line
// by line, seeks back behind each line, and the kernel then makes the file
// anew, where a counter may have grown a digit, so that a line now and then
// went missing; a here-string is a file, which a row's fsize limit refuses.
constexpr const char* settings = R"(file=$1 name=$2 depth=$3 open_files=$4 open_files_was=$5 setup=$6
shift 6
)";
constexpr const char* bash_load = R"(enable -f "$file/$name" "$name" || exit 125
)";
constexpr const char* zsh_load = R"(module_path=("$file" $module_path)
zmodload -F exptools/exptools "b:$name" || exit 125
)";
constexpr const char* script_body = R"sh(signals() {
  signals=
  local line rest
  rest=$(<"/proc/$$/status")
  while [ -n "$rest" ]; do
    line=${rest%%$'\n'*}
    rest=${rest#"$line"}
    rest=${rest#$'\n'}
    case $line in SigPnd:* | ShdPnd:* | SigBlk:* | SigIgn:* | SigCgt:*) signals+="$line " ;; esac
  done
}
nested() {
  if (($1 > 0)); then nested "$(($1 - 1))" "${@:2}"; else "$name" "${@:2}"; fi
}
r=before
eval "$setup"
signals
before=$signals
[ -z "$open_files" ] || ulimit -S -n "$open_files"
if ((depth > 0)); then nested "$depth" "$@"; else "$name" "$@"; fi
call_status=$?
[ -z "$open_files" ] || ulimit -S -n "$open_files_was"
signals
printf '%s\n%s\n%s\n%s' "$call_status" "$before" "$signals" "${r[*]}" >&3
exec 2>/dev/null
)sh";

std::string script(ShellKind kind) {
  return std::string(settings) + (kind == ShellKind::bash ? bash_load : zsh_load) + script_body;
}

// The shell's messages about the call name the script's line of it, which a
// table need not know: bash's "bash: line N: " becomes "bash: ", and zsh's
// "zsh:N: " and "zsh:exp:N: " become "zsh: " and "zsh:exp: ".
std::string without_call_line(ShellKind kind, std::string err) {
  const std::string text = script(kind);
  const std::size_t call = text.find("\"$name\" \"$@\"; fi");
  const std::string line =
      std::to_string(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(call), '\n') + 1);
  const auto replace_all = [&err](const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = err.find(from, at)) != std::string::npos; at += to.size())
      err.replace(at, from.size(), to);
  };
  if (kind == ShellKind::bash) {
    replace_all("bash: line " + line + ": ", "bash: ");
  } else {
    replace_all("zsh:" + line + ": ", "zsh: ");
    for (const char* builtin : {"exp", "stackexp", "miniexp"})
      replace_all("zsh:" + std::string(builtin) + ":" + line + ": ", "zsh:" + std::string(builtin) + ": ");
  }
  return err;
}

// The signals that a row may name, as kill -l names them.
constexpr std::pair<std::string_view, int> signal_names[] = {
    {"INT", SIGINT}, {"PIPE", SIGPIPE}, {"XFSZ", SIGXFSZ}, {"USR1", SIGUSR1}, {"HUP", SIGHUP}};

// The signal named, or 0.
int signal_named(std::string_view name) {
  for (const auto& [known, number] : signal_names)
    if (name == known) return number;
  return 0;
}

// The signal that a status of killed=SIG names, or 0 for another status.
int killed_by(std::string_view status) {
  constexpr std::string_view killed = "killed=";
  return status.starts_with(killed) ? signal_named(status.substr(killed.size())) : 0;
}

// What a row's shell runs in: its surroundings column, the shared words and
// the shell's own.
struct Surroundings : surroundings::Common {
  std::string open_files;  // the open-file limit around the call, or ""
  bool blocked = false;
  bool interrupt = false;
  bool hangup = false;
  int send = 0;  // the signal sent while the shell waits in the builtin's write, or 0
  bool interactive = false;
  int depth = 0;
};

Surroundings read_surroundings(const cases::Fields& words) {
  Surroundings s;
  surroundings::read_words(words, s, [&s](const surroundings::Word& w) {
    if (w.text == "blocked")
      s.blocked = true;
    else if (w.text == "interrupt")
      s.interrupt = true;
    else if (w.text == "hangup")
      s.hangup = true;
    else if (w.key == "send" && signal_named(w.value) != 0)
      s.send = signal_named(w.value);
    else if (w.text == "interactive")
      s.interactive = true;
    else if (w.key == "depth" && !w.value.empty())
      s.depth = std::stoi(w.value);
    else if (w.key == "nofile" && !w.value.empty())
      s.open_files = w.value;  // not among the limits set before the shell starts
    else
      return false;
    return true;
  });
  if (s.interrupt) s.send = SIGINT;
  if (s.hangup) s.send = SIGHUP;
  if ((s.stop_in_write || s.nonblocking || s.send != 0) && s.stdout_is != "pipe")
    s.error = "stop, nonblocking, interrupt and send need standard output to be a pipe";
  return s;
}

// The smallest stack the shell itself runs in reliably: below it, the shell
// crashes now and then before or after the builtin's call, as the kernel's
// random gap at the stack's top leaves it more or less room. zsh with the
// AddressSanitizer runtime preloaded, whose interceptors take more of its
// stack, crashes so in one run of ten at 32 KiB.
rlim_t shell_stack(ShellKind kind, bool sanitized) { return (kind == ShellKind::zsh && sanitized ? 48 : 32) * 1024; }

// Why a row cannot run in a shell of this build, or "". The shell maps more
// than any row's address-space limit before it loads the builtin. With
// coverage counters, the builtin's are written out when the shell ends, past
// the row's file-size limit.
std::string unfit(const Surroundings& where, bool coverage, rlim_t shell_stack) {
  if (where.at_edge) return "the edge of the stack, which the programs' runner finds for a program";
  if (where.stdout_is == "eventfd" || where.stdout_is == "dgram")
    return "a standard output (" + where.stdout_is + ") that only the programs' runner makes";
  for (const auto& [resource, value] : where.limits) {
    if (resource == RLIMIT_AS) return "an address-space limit, which the shell with its libraries cannot start under";
    if (resource == RLIMIT_STACK && value < shell_stack)
      return "a stack limit of " + std::to_string(value / 1024) + " KiB, below the " +
             std::to_string(shell_stack / 1024) + " KiB that the shell itself runs in reliably";
    if (resource == RLIMIT_FSIZE && coverage)
      return "a file-size limit with coverage counters, which libgcov cannot write past";
    if (std::string why = surroundings::above_hard_limit(resource, value); !why.empty()) return why;
  }
  return "";
}

struct Outcome {
  std::string out;
  std::string err;
  std::string report;  // what the shell wrote on descriptor 3 after the call
  int exit_status = -1;
  int signal = 0;  // the signal that ended the shell, or 0
  long max_rss_kib = 0;
  std::string failure;  // why the run itself went wrong, or ""
};

// Sends the signal to the shell once it waits in the builtin's write, or in
// its wait for room, on the full pipe.
std::string send_in_write(pid_t child, int read_end, int signal) {
  if (std::string why = surroundings::wait_for_full_pipe(child, read_end, true); !why.empty()) return why;
  return kill(child, signal) == 0 ? "" : "could not send the shell its signal";
}

// Whether a terminal can be had for an interactive shell.
bool has_terminals() {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0) return false;
  close(terminal);
  return true;
}

struct Shell {
  ShellKind kind = ShellKind::bash;
  std::string path;
  std::string loadables;
  std::string sanitizer_runtime;  // preloaded, or ""
  bool coverage = false;
};

// The child's side: its descriptors, signals and limits, then the shell.
[[noreturn]] void start_shell(const Shell& shell, const std::vector<std::string>& argv_strings,
                              const std::vector<std::string>& environment, const Surroundings& where, int out_fd,
                              int err_fd, int report_fd, int file, const char* terminal) {
  if (terminal != nullptr) {
    // A session of its own, whose controlling terminal the shell reads its
    // commands from, without their echo.
    setsid();
    const int tty = open(terminal, O_RDWR);
    termios mode{};
    if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0 || tcgetattr(tty, &mode) != 0) _exit(126);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(tty, TCSANOW, &mode);
    dup2(tty, 0);
  } else {
    dup2(open("/dev/null", O_RDONLY), 0);
  }
  surroundings::redirect_standard_output(where.stdout_is, out_fd, file);
  dup2(err_fd, 2);
  dup2(report_fd, 3);
  close_range(4, ~0U, 0);
  // The shell takes its dispositions and mask from here: the defaults, but
  // for what the row asks.
  for (int s : {SIGPIPE, SIGXFSZ, SIGINT, SIGHUP}) signal(s, SIG_DFL);
  sigset_t mask;
  sigemptyset(&mask);
  if (where.blocked) {
    sigaddset(&mask, SIGPIPE);
    sigaddset(&mask, SIGXFSZ);
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  std::vector<char*> argv;
  argv.reserve(argv_strings.size() + 1);
  for (const std::string& a : argv_strings) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  surroundings::enter(where, "builtin_runner");
  execve(shell.path.c_str(), argv.data(), envp.data());
  surroundings::fail_in_child("builtin_runner: cannot run the shell");
}

Outcome run(const Shell& shell, const std::string& builtin, const std::vector<std::string>& words,
            const Surroundings& where, const std::string& setup) {
  Outcome o;
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  int report_pipe[2] = {-1, -1};
  if (pipe(err_pipe) != 0 || pipe(out_pipe) != 0 || pipe(report_pipe) != 0) {
    o.failure = std::strerror(errno);
    return o;
  }
  const long filler = where.nonblocking ? surroundings::fill_nonblocking(out_pipe[1]) : 0;
  if (filler < 0) {
    o.failure = std::strerror(errno);
    return o;
  }
  if (where.stdout_is == "gone") {
    close(out_pipe[0]);
    out_pipe[0] = -1;
  }
  // An interactive shell reads the script from its terminal, the runner's
  // settings and the words being its arguments.
  int terminal = -1;
  if (where.interactive &&
      ((terminal = posix_openpt(O_RDWR | O_NOCTTY)) < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0)) {
    o.failure = std::string("no terminal: ") + std::strerror(errno);
    return o;
  }
  const std::string terminal_name = terminal >= 0 ? ptsname(terminal) : "";
  char file_name[] = "/tmp/builtin_runner_stdout_XXXXXX";
  int file = -1;
  if (where.stdout_is == "file" && (file = mkstemp(file_name)) < 0) {
    o.failure = std::strerror(errno);
    return o;
  }

  rlimit open_files{};
  getrlimit(RLIMIT_NOFILE, &open_files);
  const bool bash = shell.kind == ShellKind::bash;
  std::vector<std::string> argv = {"bash", "-c", script(shell.kind), "bash"};
  if (!bash) argv = {"zsh", "-f", "-c", script(shell.kind), "zsh"};
  if (where.interactive) {
    argv = {"bash", "--norc", "--noprofile", "--noediting", "-i", "-s"};
    if (!bash) argv = {"zsh", "-f", "+Z", "-i", "-s"};
  }
  argv.insert(argv.end(), {shell.loadables, builtin, std::to_string(where.depth), where.open_files,
                           std::to_string(open_files.rlim_cur), setup});
  argv.insert(argv.end(), words.begin(), words.end());
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LC_ALL=C"};
  // An interactive shell prompts on standard error, and keeps no history.
  if (where.interactive) environment.insert(environment.end(), {"PS1=", "PS2=", "HISTFILE="});
  // Where the row pins the environment (env=B, envs=N), it is the row's alone.
  if (surroundings::pins_environment(where)) environment = surroundings::pinned_environment(where);
  if (!shell.sanitizer_runtime.empty()) {
    // The shell's own memory is never freed at its end: no leak report.
    environment.push_back("LD_PRELOAD=" + shell.sanitizer_runtime);
    environment.push_back("ASAN_OPTIONS=detect_leaks=0");
  }

  const pid_t child = fork();
  if (child == 0)
    start_shell(shell, argv, environment, where, out_pipe[1], err_pipe[1], report_pipe[1], file,
                terminal >= 0 ? terminal_name.c_str() : nullptr);
  close(out_pipe[1]);
  close(err_pipe[1]);
  close(report_pipe[1]);
  if (child > 0 && terminal >= 0) {
    const std::string commands = script(shell.kind) + "exit\n";
    if (write(terminal, commands.data(), commands.size()) != static_cast<ssize_t>(commands.size()))
      o.failure = "could not give the shell its commands";
  }
  if (child < 0)
    o.failure = std::string("fork: ") + std::strerror(errno);
  else if (!o.failure.empty())
    kill(child, SIGKILL);
  else if (where.send != 0)
    o.failure = send_in_write(child, out_pipe[0], where.send);
  else if (where.stop_in_write)
    o.failure = surroundings::stop_and_continue(child, out_pipe[0], "shell");
  else if (where.nonblocking)
    o.failure = surroundings::wait_for_full_pipe(child, out_pipe[0]);
  if (child > 0) {
    std::vector<int> fds = {err_pipe[0], report_pipe[0]};
    std::vector<std::string*> outputs = {&o.err, &o.report};
    if (where.stdout_is == "pipe") {
      fds.push_back(out_pipe[0]);
      outputs.push_back(&o.out);
    }
    if (std::string why = surroundings::drain(fds, outputs, child); !why.empty()) o.failure = why;
  }
  o.out.erase(0, static_cast<std::size_t>(filler));
  for (int fd : {out_pipe[0], err_pipe[0], report_pipe[0]})
    if (fd >= 0) close(fd);
  if (child > 0) {
    const surroundings::Ended ended = surroundings::wait_for(child);
    o.max_rss_kib = ended.max_rss_kib;
    if (WIFEXITED(ended.wstatus)) o.exit_status = WEXITSTATUS(ended.wstatus);
    if (WIFSIGNALED(ended.wstatus)) o.signal = WTERMSIG(ended.wstatus);
    if (o.failure.empty()) o.failure = ended.failure;
  }
  // Closed only once the shell has ended, which it would otherwise be told
  // to by a hang-up.
  if (terminal >= 0) close(terminal);
  if (file >= 0) o.out = surroundings::take_file(file, file_name);
  return o;
}

// The shell's report after the call: the builtin's status, the signal lines
// before and after, and "${r[*]}".
struct Report {
  std::string status;
  std::string signals_before;
  std::string signals_after;
  std::string r;
};

Report parse_report(const std::string& text) {
  Report report;
  std::string* lines[] = {&report.status, &report.signals_before, &report.signals_after};
  std::size_t at = 0;
  for (std::string* line : lines) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return {};
    *line = text.substr(at, end - at);
    at = end + 1;
  }
  report.r = text.substr(at);
  return report;
}

std::string describe(const std::vector<std::string>& words) {
  if (words.empty()) return "(no words)";
  std::string text = surroundings::shown_words(words);
  if (text.size() > 400) text = text.substr(0, 400) + "... (" + std::to_string(words.size()) + " words)";
  return text;
}

// One row, in either kind of table, with the columns that hold what it
// expects, for the table's words in a failure.
struct Row {
  std::string builtin;
  std::vector<std::string> words;
  std::string status;
  std::size_t status_column;
  std::size_t out_column;
  std::size_t err_column;
  bool checks_r = false;
  std::size_t r_column = 0;
  cases::Fields where;
  std::string setup;
};

Row e2e_row(const std::string& builtin, const cases::Row& row) {
  return {builtin, row.fields(0), row.joined(1), 1, 2, 3, false, 0, row.fields(4), ""};
}

Row shell_row(const cases::Row& row) {
  return {row.joined(0), row.fields(1), row.joined(2), 2, 3, 4, !row.fields(5).empty(), 5,
          row.fields(6), row.joined(7)};
}

// How a status of the shell's reads in a row: killed=SIG for a signal the
// runner names, else the signal's number.
std::string killed_status(int signal) {
  for (const auto& [name, number] : signal_names)
    if (number == signal) return "killed=" + std::string(name);
  return "killed by signal " + std::to_string(signal);
}

// One row's call, and its check (cases::register_rows).
class Case {
 public:
  Case(const Shell& shell, Row row, const cases::Row& source) : shell_(shell), row_(std::move(row)), source_(source) {}

  void check() {
    Surroundings where = read_surroundings(row_.where);
    if (!where.error.empty()) return cases::fail_at(source_, "surroundings: " + where.error);
    if (row_.status.empty()) return cases::fail_at(source_, "no status");
    if (row_.status.starts_with("killed=") && killed_by(row_.status) == 0)
      return cases::fail_at(source_, "no signal of the runner's is named in " + row_.status);
    const std::string at = source_.at();
    if (where.interactive && !has_terminals()) GTEST_SKIP() << at << ": no terminal can be opened here (/dev/ptmx)";
    if (const std::string why =
            unfit(where, shell_.coverage, shell_stack(shell_.kind, !shell_.sanitizer_runtime.empty()));
        !why.empty())
      GTEST_SKIP() << at << ": " << why;

    const std::string call = row_.builtin + " " + describe(row_.words);
    if (where.may_not_start()) {
      // The start probe, as for a program (surroundings::settle_layout),
      // which is sent none of the row's signals.
      Surroundings plain = where;
      surroundings::as_probe(plain);
      plain.interrupt = false;
      plain.hangup = false;
      plain.send = 0;
      const auto evaluates_1 = [&](std::size_t more) {
        const Outcome one = run(shell_, row_.builtin, {surroundings::padded_one(row_.words, more)}, plain, "");
        if (parse_report(one.report).status == "0" && one.out == "1") return std::string();
        return !one.failure.empty() ? one.failure
               : one.signal != 0    ? "killed by signal " + std::to_string(one.signal)
                                    : "status " + std::to_string(one.exit_status);
      };
      if (const std::string why = surroundings::settle_layout(where, evaluates_1); !why.empty()) {
        // A probe that hangs is a fault, not a place the shell cannot start in.
        if (surroundings::overran(why)) return cases::fail_at(source_, call + "\n  the start probe " + why);
        GTEST_SKIP() << at << ": the shell cannot even evaluate 1 here (" << why << ")";
      }
    }
    // A call that differs from the row is one failure at the row's file and
    // line, which says each way it differs once, as the program runner
    // says it: for an output, where it first differs, with a little of each
    // side around it, and the define that the expected bytes there came from.
    for (int i = 1; i <= where.runs; ++i) {
      cases::Differences d(source_);
      differences(run(shell_, row_.builtin, row_.words, where, row_.setup), where, d);
      if (d.empty()) continue;
      d.report(call + (where.runs > 1 ? " (run " + std::to_string(i) + " of " + std::to_string(where.runs) + ")" : ""));
      break;
    }
  }

 private:
  void differences(const Outcome& o, const Surroundings& where, cases::Differences& d) const {
    if (!o.failure.empty()) return d.add(o.failure);
    d.compare_bytes("standard error", without_call_line(shell_.kind, o.err), row_.err_column);
    if (o.max_rss_kib >= surroundings::max_rss_kib)
      d.add(std::to_string(o.max_rss_kib) + " KiB of memory held, the most is " +
            std::to_string(surroundings::max_rss_kib));
    const std::string expected_out = source_.joined(row_.out_column);
    if (where.interrupt || where.hangup) {
      if (o.out.size() >= expected_out.size())
        d.add("standard output: the interrupted write went on to its end (" + std::to_string(o.out.size()) + " bytes)");
      else if (const std::string part = cases::difference(o.out, expected_out.substr(0, o.out.size())); !part.empty())
        d.add("standard output: no first part of the row's, " + part);
    }
    if (const int killer = killed_by(row_.status); killer != 0) {
      if (o.signal != killer)
        d.compare("status", o.signal != 0 ? killed_status(o.signal) : "the shell went on", row_.status_column);
      else if (!o.report.empty())
        d.add("the shell went on after the signal");
      return;
    }
    if (o.signal != 0) return d.add("status: the shell was " + killed_status(o.signal) + ", expected it to go on");
    if (o.exit_status != 0)
      return d.add("the shell did not go on after the call: it exited with " + std::to_string(o.exit_status));
    const Report report = parse_report(o.report);
    if (report.status.empty()) return d.add("the shell's report is cut short: " + cases::escaped(o.report));
    d.compare("status", report.status, row_.status_column);
    if (!where.interrupt && !where.hangup) d.compare_bytes("standard output", o.out, row_.out_column);
    if (report.signals_after != report.signals_before)
      d.add("the shell's signals after the call: " + report.signals_after + "; before: " + report.signals_before);
    if (row_.checks_r) d.compare_bytes("r afterwards", report.r, row_.r_column);
  }

  const Shell& shell_;
  Row row_;
  const cases::Row& source_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Shell shell;
  bool usage_error = argc < 5;
  for (int i = 5; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag.starts_with("--sanitized="))
      shell.sanitizer_runtime = flag.substr(std::strlen("--sanitized="));
    else if (flag == "--coverage")
      shell.coverage = true;
    else
      usage_error = true;
  }
  if (usage_error) {
    std::fprintf(stderr, "usage: %s SHELL LOADABLES PROGRAM|- CASES [--sanitized=RUNTIME] [--coverage] [gtest flags]\n",
                 argv[0]);
    return 2;
  }
  shell.path = argv[1];
  if (std::string_view(shell.path).substr(shell.path.find_last_of('/') + 1).starts_with("zsh"))
    shell.kind = ShellKind::zsh;
  shell.loadables = argv[2];
  const std::string program = argv[3];
  const std::string case_path = argv[4];
  const cases::CaseFile file = cases::read_case_file(case_path);
  if (!file.error.empty()) {
    std::fprintf(stderr, "%s\n", file.error.c_str());  // the error names the file
    return 2;
  }
  cases::register_rows(file, [=](const cases::Row& row) {
    Case(shell, program == "-" ? shell_row(row) : e2e_row(program, row), row).check();
  });
  return RUN_ALL_TESTS();
}
