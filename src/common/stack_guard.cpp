#include "common/stack_guard.hpp"

#include "common/system.hpp"

namespace common {

std::uintptr_t stack_floor() { return stack_floor_for(sys::stack_top(), sys::stack_limit()); }

}  // namespace common
