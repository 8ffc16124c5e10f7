// SPDX-License-Identifier: ISC
// The programs' one boundary with the system: every call they make to it goes
// through here, so that the rest of the code is pure and each call can be
// given a second implementation or a test's stand-in.
//
// Each call returns what it did, or minus the error number for a failure, and
// takes no C library types.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sys {

// One run of bytes of a gathered write.
struct Piece {
  const char* data;
  std::size_t size;
};

// The error number of a call interrupted by a signal before it did anything.
inline constexpr int interrupted = 4;

// Writes the pieces, in order, with one call: returns the number of bytes
// written, which may be fewer than asked, or minus the error number.
std::intptr_t write(int fd, const Piece* pieces, int count);

// Waits until the descriptor takes bytes again, after a write to it found it
// non-blocking and full: first, where delay_ms is above 0, for that many
// milliseconds whatever the descriptor says (less only where it fails or
// hangs up), then until it takes bytes. Returns 0, or minus the error
// number. Waiting does not mean that the next write succeeds; it may then
// fail on its own, or be refused again.
int wait_writable(int fd, int delay_ms);

// Ignores the signals that a failing write raises (a pipe whose reader has
// gone, a file past its size limit), so that the write fails with an error
// number that the program reports instead of being killed silently.
void ignore_write_signals();

// The stack this code runs on, as far as the system says.
struct StackBounds {
  // The address just above its highest byte, from which it grows down; 0
  // when the system does not say.
  std::uintptr_t top;
  // The most bytes it may take below top: SIZE_MAX when there is no limit,
  // and 0 when the limit cannot be read.
  std::size_t size;
};

// The bounds of this thread's stack. On Linux the top lies just above the
// file name that exec copied onto the stack (AT_EXECFN: the program's, or for
// a builtin the shell's) and the size is the soft limit (ulimit -s); on
// Windows both are the thread's own limits, its reserve set at link time.
StackBounds stack_bounds();

}  // namespace sys
