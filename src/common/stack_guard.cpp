// SPDX-License-Identifier: ISC
#include "common/stack_guard.hpp"

#include "system/system.hpp"

namespace common {

[[gnu::noinline]] void claim_entry_stack() {
  [[maybe_unused]] volatile char room[entry_stack];
  room[0] = 0;  // the lowest byte of the frame
}

std::uintptr_t stack_floor() {
  const sys::StackBounds bounds = sys::stack_bounds();
  const std::uintptr_t top =
      bounds.top != 0 ? bounds.top : reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return stack_floor_for(top, bounds.size);
}

}  // namespace common
