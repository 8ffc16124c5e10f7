// SPDX-License-Identifier: ISC
// What the Windows boundary works out without calling Windows, apart from the
// calls so that a unit test can hold it: where the program's name ends on its
// command line, what a failed write hands up, and how the pieces of a write
// go out one WriteFile at a time.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "system/system.hpp"

namespace sys::windows {

// The rest of a command line behind the program's name, skipped as Windows
// skips it for a program's first argument: a name that begins with a double
// quote ends at the next one (or at the line's end), which is skipped too; any
// other ends at the first blank or tab. The rest is the program's own, as it
// is, separators and quotes included, for its cutter.
constexpr char* after_program_name(char* line) {
  char* p = line;
  if (*p == '"') {
    for (++p; *p != '\0' && *p != '"'; ++p) {
    }
    return *p == '"' ? p + 1 : p;
  }
  while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
  return p;
}

// Windows' codes that the writer above the boundary reads as POSIX's "try
// again" (EINTR, EAGAIN and EWOULDBLOCK's numbers: ERROR_TOO_MANY_OPEN_FILES,
// ERROR_BAD_FORMAT, ERROR_SUBST_TO_JOIN), which no write returns, are handed
// up as this code instead: one that an exit status cannot carry, so the
// status is 101, and a write that Windows refused is never made again and
// again.
inline constexpr std::uint32_t not_retried = 0x2000'0000;  // bit 29: the applications' own codes

// What sys::write returns for a write that failed with Windows' code, as
// GetLastError gives it: minus the code, which becomes the exit status where
// it is 1 to 255. A code of 0 returns 0, a write that made no progress.
constexpr std::intptr_t failed_write(std::uint32_t code) {
  for (const int again : {interrupted, EAGAIN, EWOULDBLOCK})
    if (code == static_cast<std::uint32_t>(again)) return -std::intptr_t{not_retried};
  return -static_cast<std::intptr_t>(code);
}

// The most bytes one WriteFile takes: its count is a DWORD.
inline constexpr std::size_t most_in_one_write = 0xFFFF'FFFF;

// What sys::write returns for the pieces, written in order, one
// write_one(data, size, written) for each, as Windows has no gathered write:
// write_one returns 0 where its WriteFile succeeded, having written `written`
// bytes, otherwise Windows' code. What was written so far is returned at the
// first piece that is not written whole, so that the caller goes on from
// there: a later piece never goes out before the rest of this one, nor does
// a piece longer than a DWORD counts, which is written in parts.
//
// A write that succeeds without taking a byte is how a pipe in PIPE_NOWAIT
// mode refuses bytes it has no room for. Windows' takes what fits; Wine's,
// beyond what a read waiting on the pipe takes, nothing where the rest does
// not fit whole (and so never a piece longer than its buffer while no read
// waits): a half is tried then, and its half, down to a byte. Where not even
// a byte goes, and nothing went before, the pipe is full: POSIX's "try
// again", which the writer above waits out.
template <class WriteOne>
std::intptr_t write_pieces(const Piece* pieces, int count, WriteOne write_one) {
  std::intptr_t total = 0;
  for (int i = 0; i < count; ++i) {
    std::size_t size = pieces[i].size < most_in_one_write ? pieces[i].size : most_in_one_write;
    std::uint32_t written = 0;
    for (;; size /= 2) {
      if (const std::uint32_t code = write_one(pieces[i].data, static_cast<std::uint32_t>(size), written); code != 0)
        return total > 0 ? total : failed_write(code);
      if (written > 0 || size <= 1) break;
    }
    total += written;
    if (written < pieces[i].size) return total > 0 ? total : -EAGAIN;
  }
  return total;
}

}  // namespace sys::windows
