// SPDX-License-Identifier: ISC
// Where Linux's exec leaves the top of a new process's stack, for the
// boundaries that run on Linux.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "system/system.hpp"

namespace sys {

// The top of a stack whose program's file name, as exec copied it there,
// ends at name_end (the address behind its NUL). exec copies the name first,
// to end the kernel's own pointer's width below the page-aligned top: 8 bytes
// on a 64-bit kernel, whatever the program's width, and 4 on a 32-bit one.
// Rounded up to 16, the end of the name is the top on either.
constexpr std::uintptr_t stack_top_above(std::uintptr_t name_end) { return (name_end + 15) & ~std::uintptr_t{15}; }

// The bounds of a stack whose top exec marked with the file name (null where
// it did not say), under the soft limit.
inline StackBounds exec_stack_bounds(const char* file_name, std::size_t limit) {
  if (file_name == nullptr) return {0, limit};
  return {stack_top_above(reinterpret_cast<std::uintptr_t>(file_name) + std::strlen(file_name) + 1), limit};
}

}  // namespace sys
