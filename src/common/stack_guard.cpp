#include "common/stack_guard.hpp"

#include "common/system.hpp"

namespace common {

std::uintptr_t stack_floor() { return stack_floor_for(sys::stack_top(), sys::stack_limit()); }

bool StackGuard::frame_above_floor() {
  if (!floor_known_) {
    floor_ = find_floor_ != nullptr ? find_floor_() : 0;
    floor_known_ = true;
  }
  // This function's own frame: it lies below the frame of the level asking.
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) > floor_;
}

}  // namespace common
