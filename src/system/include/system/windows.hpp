// SPDX-License-Identifier: ISC
// What the Windows boundary works out without calling Windows, apart from the
// calls so that a unit test can hold it: where the program's name ends on its
// command line, and what a failed write hands up.
#pragma once

#include <cerrno>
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

}  // namespace sys::windows
