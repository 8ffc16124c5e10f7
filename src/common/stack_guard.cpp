// SPDX-License-Identifier: ISC
#include "common/stack_guard.hpp"

#include "system/system.hpp"

namespace common {

// The room's lowest byte is written, and the room is then the operand of an
// empty asm statement that may read and write all of it in memory: a
// compiler keeps of an array only the bytes that the code reaches, and given
// the write alone (even to a volatile array) Clang kept one byte and claimed
// nothing. The operand costs no instruction.
[[gnu::noinline]] void claim_entry_stack() {
  char room[entry_stack];
  room[0] = 0;
  asm volatile("" : "+m"(room));
}

std::uintptr_t stack_floor() {
  const sys::StackBounds bounds = sys::stack_bounds();
  const std::uintptr_t top =
      bounds.top != 0 ? bounds.top : reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return stack_floor_for(top, bounds.size);
}

void StackGuard::find_floor() { floor_ = stack_floor(); }

}  // namespace common
