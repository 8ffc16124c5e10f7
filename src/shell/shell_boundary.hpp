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
// Nothing here knows the shell: shell_interrupted() is each shell's hook.
#pragma once

#include <cstddef>

namespace exptools_shell {

// The bytes that a program writes to standard output under -v. A short text
// fits in the object; a longer one takes memory from the C library.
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

// Begins a call of a program: when capture is not null, it takes the
// program's standard output.
void begin_call(Capture* capture);

// Ends the call: the write signals as the shell had them before it.
void end_call();

// Whether the user has interrupted the call, or a signal is ending the shell,
// as the shell that runs the builtin tells: defined by each shell's builtin.
bool shell_interrupted();

}  // namespace exptools_shell
