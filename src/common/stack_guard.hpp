// Room on the stack for one more nested group.
//
// exp and miniexp open a parenthesised group by recursion, one frame for each
// level, and allow up to 1,000 levels. That fits in the stack a process
// usually has, but not under every soft stack limit (ulimit -s) it can be
// started with: the kernel puts the arguments, the environment and a random
// gap on the stack before the program's first frame, so even the first
// levels may find no room. So each level compares its frame's address with a
// floor that leaves stack_margin bytes of the stack below it; a level under
// the floor is refused as too deep nesting, before it could overflow the
// stack.
//
// The floor is worked out once, when the first group opens, before any level
// is entered: a word without groups asks the system nothing, and none is
// evaluated twice. Finding it walks the environment to the auxiliary vector,
// a few hundred instructions that a call without groups does not pay. After
// that the check calls nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

// The stack left below the floor: room for the frames of one level and the
// calls a level makes, under the sanitizers too.
inline constexpr std::size_t stack_margin = 16 * 1024;

// The stack assumed where its limit cannot be read: a small one, since a
// wrong guess on the large side crashes.
inline constexpr std::size_t assumed_stack_limit = 64 * 1024;

// The floor for a stack that ends below top and may grow to limit bytes:
// assumed_stack_limit when the limit is 0 (it could not be read), and 0, no
// floor, when there is no limit (SIZE_MAX) or it reaches below address 0.
// Under a limit smaller than the margin the floor lies above top, and no
// level has room.
constexpr std::uintptr_t stack_floor_for(std::uintptr_t top, std::size_t limit) {
  if (limit == 0) limit = assumed_stack_limit;
  if (limit >= top) return 0;
  return top - limit + stack_margin;
}

// The address just above the highest byte of this process's stack, from
// which the stack limit counts; 0 when the system does not say.
std::uintptr_t stack_top();

// The floor of this process's stack, from the system. Where the system does
// not say where the stack ends, it is taken to end at this call's frame.
std::uintptr_t stack_floor();

class StackGuard {
 public:
  using FindFloor = std::uintptr_t (*)();

  // No floor at all: for callers whose nesting is bounded otherwise.
  constexpr StackGuard() = default;
  // A floor that find_floor works out when a level first asks.
  constexpr explicit StackGuard(FindFloor find_floor) : find_floor_(find_floor), floor_(unknown) {}

  // Whether the frame of the level that asks lies above the floor.
  [[gnu::always_inline]] bool has_room() {
    if (floor_ == unknown) [[unlikely]]
      floor_ = find_floor_();
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) > floor_;
  }

 private:
  static constexpr std::uintptr_t unknown = UINTPTR_MAX;

  FindFloor find_floor_ = nullptr;
  std::uintptr_t floor_ = 0;
};

}  // namespace common
