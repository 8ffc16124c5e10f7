// SPDX-License-Identifier: ISC
// What the runners of the end-to-end tables share: the surroundings a row
// names (its last column: standard output, limits, environment, ...), and the
// helpers that start a child in them and watch it there. The words are those
// that tests/e2e/runner.cpp describes; a runner may take words of its own
// before these.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace surroundings {

// The most that address-space randomisation puts between exec's strings and
// the program's first frame, beyond what a layout without it has: a random
// gap below 8 KiB (x86-64's, the largest of the kernel's), aligned down to
// 16. A program that runs without randomisation with that much more on its
// stack runs in every layout.
constexpr std::size_t largest_random_gap = 8 * 1024 + 16;

// Bounds far above what any run needs, even under the sanitizers: they catch
// a hang or a runaway allocation, they time nothing.
constexpr int timeout_ms = 20000;
constexpr long max_rss_kib = 256 * 1024;

// What a row's child runs in, as far as the shared words say.
struct Common {
  std::string stdout_is = "pipe";              // pipe, file, full, closed, gone, eventfd or dgram
  std::vector<std::pair<int, rlim_t>> limits;  // soft limits, as setrlimit's resource and value
  bool stop_in_write = false;
  bool nonblocking = false;
  long environment_bytes = -1;     // the runner's own environment when negative
  int environment_variables = -1;  // envs=N: N short variables in place of the runner's, or -1
  bool no_randomisation = false;
  bool no_getrlimit = false;  // getrlimit (and ugetrlimit) refused
  bool no_prlimit = false;    // prlimit64 refused
  bool at_edge = false;       // edge: the environment that leaves 1 just room
  int runs = 1;
  std::vector<std::string> keys;  // the key of each word: stack for stack=64
  std::string error;              // a word the runner does not know, or ""

  // Whether the child may not even start here, which a run on "1" tells.
  bool may_not_start() const;
};

// The word of the start probe: "1", padded with blanks to the room that the
// arguments take on the stack (each with its NUL), and more bytes beyond.
std::string padded_one(const std::vector<std::string>& arguments, std::size_t more);

// The surroundings of the start probe, made from the row's where: without
// randomisation, standard output a pipe that is read as it comes, neither
// full nor stopped in.
void as_probe(Common& where);

// The start probe of a row that may not start, as every runner makes it:
// probe(more) runs padded_one(the row's arguments, more) in the row's
// surroundings made as_probe, and returns "" where it evaluated 1, or how it
// ended. Returns how the probe ended where even the row's own length cannot
// start, or "". Where the row leaves the layout to chance and only the most
// that randomisation adds (largest_random_gap) fails, some layouts leave no
// room to start in: the row then runs once, without randomisation, so that
// its outcome does not hang on the layout's luck.
std::string settle_layout(Common& where, const std::function<std::string(std::size_t more)>& probe);

// One word of the column: stack=64 has the key stack and the value 64; a word
// without '=' is its own key, with the value "".
struct Word {
  std::string text;
  std::string key;
  std::string value;
};

// A runner's own words, tried before the shared ones: whether it took the word.
using OwnWords = std::function<bool(const Word&)>;

// Reads the words into where; a word neither own nor the shared words take is
// where's error.
void read_words(const std::vector<std::string>& words, Common& where, const OwnWords& own = nullptr);

// Why a child cannot have the limit here, where it is above the runner's own
// hard limit, or "".
std::string above_hard_limit(int resource, rlim_t value);

// Whether where's environment is the row's own (env=B or envs=N), and its
// variables: none, the one of env=B, or the N short ones of envs=N.
bool pins_environment(const Common& where);
std::vector<std::string> pinned_environment(const Common& where);

// The child's side, from just after the fork: its standard output as
// stdout_is says (pipe_end, the pipe's write end, for pipe and gone; file for
// file).
void redirect_standard_output(const std::string& stdout_is, int pipe_end, int file);
// The child's side, just before it execs: the limits, the personality and the
// seccomp filter of where. The child ends where one cannot be had, the
// runner's name in its message.
void enter(const Common& where, std::string_view runner);
// Writes "WHAT: the error of errno" on standard error and ends the child.
[[noreturn]] void fail_in_child(std::string_view what);

// Puts the pipe in non-blocking mode and fills it with whole pages, so that
// the child's first write finds no room, whatever its size. Returns the
// bytes put in, or -1.
long fill_nonblocking(int write_end);

// The state of the child, from /proc: 'S' while it sleeps, 'Z' once it has
// ended, ...
char state_of(pid_t child);
// Waits until the child waits on the full pipe, or has ended. Where in_write,
// it must wait in a write or in its wait for room, and may not end first.
// Returns why it did not, or "".
std::string wait_for_full_pipe(pid_t child, int read_end, bool in_write = false);
// Stops the child and continues it while it waits in its write, which then
// returns having written a part. what names the child in the failures.
std::string stop_and_continue(pid_t child, int read_end, std::string_view what);

// What a run that overran its time limit fails with; overran() finds it in
// a failure, which a probe's then is, not a reason to skip the row.
std::string overran_text();
bool overran(std::string_view failure);

// Reads the pipes to their ends; outputs[i] receives what fds[i] gives. A
// datagram socket (datagrams, where not -1) has no end of its own: it is read
// beside them until they have ended, and then what it still holds, into
// datagram_output. Kills the child and returns why where they do not end in
// time, or "".
std::string drain(const std::vector<int>& fds, std::vector<std::string*> outputs, pid_t child, int datagrams = -1,
                  std::string* datagram_output = nullptr);

// How the child ended, once it has. One that has closed its pipes and goes
// on is killed once it has run timeout_ms past the wait's start, as drain
// kills one that holds them: no row waits for ever.
struct Ended {
  int wstatus = 0;
  long max_rss_kib = 0;  // the most memory it held at once
  long cpu_ms = 0;       // the time it took on the processor, its own and the kernel's for it
  long wake_ups = 0;     // the times it slept in a call and woke again (voluntary context switches)
  std::string failure;   // "did not end within ..." where it was killed so, or ""
};
Ended wait_for(pid_t child);

// What the child wrote into the file, which is then closed and removed.
std::string take_file(int file, const char* name);

// The words for a failure message, each escaped and long ones cut.
std::string shown_words(const std::vector<std::string>& words);

}  // namespace surroundings
