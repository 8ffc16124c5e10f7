// SPDX-License-Identifier: ISC
#include "common/stack_guard.hpp"

#include <cstring>

#include "system/system.hpp"

namespace common {

std::uintptr_t stack_top() {
  const char* file_name = sys::exec_file_name();
  if (file_name == nullptr) return 0;
  return stack_top_above(reinterpret_cast<std::uintptr_t>(file_name) + std::strlen(file_name) + 1);
}

[[gnu::noinline]] void claim_entry_stack() {
  [[maybe_unused]] volatile char room[entry_stack];
  room[0] = 0;  // the lowest byte of the frame
}

std::uintptr_t stack_floor() {
  std::uintptr_t top = stack_top();
  if (top == 0) top = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return stack_floor_for(top, sys::stack_limit());
}

}  // namespace common
