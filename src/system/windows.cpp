// SPDX-License-Identifier: ISC
// The system boundary for Windows, over kernel32 alone: no C run-time, whose
// start-up and stdio these programs do not need. The process entry is in
// windows_entry.cpp.
//
// Bytes go out as they are, with no translation of line ends or code pages:
// a console shows them in its own code page, a file or a pipe gets them
// unchanged.
#define WIN32_LEAN_AND_MEAN
#define _WIN32_WINNT 0x0602  // Windows 8, which has GetCurrentThreadStackLimits
#include <windows.h>

#include <cstdint>

#include "system/system.hpp"
#include "windows.hpp"

namespace sys {
namespace {

// The standard handle of a descriptor: 0, 1 and 2 are standard input,
// output and error; null for any other, and where the process has none.
HANDLE handle_of(int fd) {
  if (fd < 0 || fd > 2) return nullptr;
  const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE - static_cast<DWORD>(fd));
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

std::intptr_t write(int fd, const Piece* pieces, int count) {
  const HANDLE handle = handle_of(fd);
  if (handle == nullptr) return windows::failed_write(ERROR_INVALID_HANDLE);
  const auto write_one = [handle](const char* data, std::uint32_t size, std::uint32_t& written) -> std::uint32_t {
    DWORD taken = 0;
    const bool done = WriteFile(handle, data, size, &taken, nullptr);
    written = taken;
    return done ? 0 : GetLastError();
  };
  return windows::write_pieces(pieces, count, write_one);
}

// Windows cannot say when a pipe in PIPE_NOWAIT mode has room again (kernel32
// has no call that asks the write end): the wait is the delay alone, and the
// writer's back-off, which doubles it up to its most, stands for the rest.
int wait_writable(int, int delay_ms) {
  if (delay_ms > 0) Sleep(static_cast<DWORD>(delay_ms));
  return 0;
}

// Windows raises nothing for a failing write: the write returns the code.
void ignore_write_signals() {}

StackBounds stack_bounds() {
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  return {high, high - low};
}

}  // namespace sys
