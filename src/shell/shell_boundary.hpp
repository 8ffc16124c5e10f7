// SPDX-License-Identifier: ISC
// The programs' system boundary (system/system.hpp) inside the shell that runs
// them as builtins, in system_shell.cpp. A program's process ends with its
// call; the shell goes on, so here the boundary differs from the hosted one:
// - under -v, what the program writes to standard output is kept in a
//   Capture instead of being written;
// - the write signals are blocked from the call's first write, and the
//   signal that a failed write of the call raised is taken when it ends
//   (end_call), so that a write fails with its error number and a signal
//   sent to the shell from elsewhere still reaches it;
// - the shell's buffered output is written before the call's first byte;
// - a write, or a wait for room, that the user interrupts fails instead of
//   being made again, so that the shell can act on the interrupt.
// The library (src/lib) runs the programs on the same boundary, with both
// outputs kept in its caller's buffers (OutputBuffer): a call of it writes
// no descriptor and touches no signal.
// Nothing here knows the shell: shell_interrupted() is each shell's hook.
#pragma once

#include <signal.h>

#include <cerrno>
#include <cstddef>
#include <iterator>

#include "shell/program.hpp"

namespace exptools_shell {

// The signals that a failing write raises, each with the error number that
// the write fails with.
struct WriteSignal {
  int signal;
  int error;
};
inline constexpr WriteSignal write_signals[] = {{SIGPIPE, EPIPE}, {SIGXFSZ, EFBIG}};

// The bytes that a program writes to standard output under -v. A short text
// fits in the object; a longer one takes memory from the shell's heap.
class Capture {
 public:
  Capture() = default;
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  ~Capture() { clear(); }

  // Appends the bytes; false, with nothing appended, where there is no
  // memory for them.
  bool append(const char* bytes, std::size_t size);
  // The bytes so far, with a NUL behind them.
  char* c_str() {
    data_[size_] = '\0';
    return data_;
  }
  // Gives back the memory taken, and empties the capture.
  void clear();

 private:
  char inline_[256];
  char* data_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = sizeof inline_;  // the NUL included
};

// A caller's buffer that takes what a program writes to one of its outputs,
// as snprintf fills its buffer: the bytes that fit in size - 1, a NUL behind
// them where size is not 0, and the full length counted all the same, so that
// the caller can call again with room. It never refuses a byte. Made empty:
// a NUL first where it has room.
struct OutputBuffer {
  OutputBuffer(char* start, std::size_t capacity) : data(start), size(capacity) {
    if (size > 0) data[0] = '\0';
  }

  char* data;
  std::size_t size;
  std::size_t length = 0;  // every byte written, those that did not fit included

  void append(const char* bytes, std::size_t count);
};

// What a call of a program has done to the shell so far, held by the caller
// of the program's entry from begin_call to end_call. A shell may run a trap
// in the middle of a call (zsh runs them inside its signal handler), and the
// trap may call a builtin in turn: that call's state takes the place of the
// one it interrupts until it ends, and leaves the other as it was.
struct CallState {
  Capture* capture = nullptr;
  // Where not null, standard output and standard error, in that order: the
  // call writes to no descriptor at all.
  OutputBuffer* buffers = nullptr;
  bool block_asked = false;  // the program asked for its writes to fail rather than raise the write signals
  bool blocking = false;     // and they are blocked, with the shell's state of them below
  // Of each write signal, in the order of write_signals:
  bool was_blocked[std::size(write_signals)] = {};
  bool was_pending[std::size(write_signals)] = {};
  bool raised[std::size(write_signals)] = {};  // a write failed with the signal's error
  bool flushed = false;                        // the shell's own buffered output is written
  CallState* interrupted = nullptr;            // the call in progress before this one, if any (begin_call)
};

// The call in progress on this thread, if any: the state of the one begun
// last that has not ended. One for each thread, so that the library's callers
// may call from several at once. (constinit: the compiler then reaches it
// directly, with no call to make sure it is made first.)
extern thread_local constinit CallState* current_call;

// Begins the call whose state is given: when its capture is not null, that
// takes the program's standard output; when its buffers are not null, their
// two entries take standard output and standard error. The state is the
// calling thread's own, so calls on other threads never meet.
inline void begin_call(CallState& state) {
  state.interrupted = current_call;
  current_call = &state;
}

// The write signals as the shell had them before the call, once the call's
// writes have blocked them.
void give_back_write_signals(const CallState& state);

// Ends the call: the write signals as the shell had them before it, and the
// call it interrupted, if any, in progress again.
inline void end_call(CallState& state) {
  if (state.blocking) give_back_write_signals(state);
  current_call = state.interrupted;
}

// Runs the program's entry on its arguments (argv[argc] a null pointer) as a
// call whose state is given, from begin_call to end_call, and returns its
// exit status.
inline int run_call(CallState& state, ProgramEntry entry, int argc, char** argv) {
  begin_call(state);
  const int status = entry(argc, argv);
  end_call(state);
  return status;
}

// Whether the user has interrupted the call, or a signal is ending the shell,
// as the shell that runs the builtin tells: defined by each shell's builtin.
bool shell_interrupted();

// The memory that a call takes (a long line, a long capture), from the C
// library, as each shell's builtin gives it: where the shell may run its
// traps inside its signal handler, with the shell's signals held back, since
// a trap's own code takes memory too and the C library's heap may not be
// entered twice. A null pointer where there is none.
void* shell_allocate(std::size_t size);
void* shell_reallocate(void* block, std::size_t size);
void shell_free(void* block);

}  // namespace exptools_shell
