// Room on the stack for one more nested group.
//
// exp and miniexp open a parenthesised group by recursion, one frame for each
// level, and allow up to 1,000 levels. That fits in the stack a process
// usually has, but not under every soft stack limit (ulimit -s) it can be
// started with. So from unchecked_depth levels on, each level compares its
// frame's address with a floor that leaves margin bytes of the stack below
// it; a level that finds itself under the floor is refused as too deep
// nesting, before it could overflow the stack.
//
// The floor is worked out from the stack limit the first time a level needs
// it, so that a run with fewer levels asks the system nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

// Levels that every stack a process can start with holds, however large its
// frames (a sanitizer's included).
inline constexpr int unchecked_depth = 16;

// The stack left below the floor: room for the frames of one level and the
// calls a level makes, under the sanitizers too.
inline constexpr std::size_t stack_margin = 16 * 1024;

// The floor for a stack that ends below top and may grow to limit bytes; 0,
// no floor, when either is unknown. Under a limit smaller than the margin the
// floor lies above top, and no checked level has room.
constexpr std::uintptr_t stack_floor_for(std::uintptr_t top, std::size_t limit) {
  if (top == 0 || limit >= top) return 0;
  return top - limit + stack_margin;
}

// The floor of this process's stack, from the system.
std::uintptr_t stack_floor();

class StackGuard {
 public:
  using FindFloor = std::uintptr_t (*)();

  // No floor at all: for callers whose nesting is bounded otherwise.
  constexpr StackGuard() = default;
  constexpr explicit StackGuard(FindFloor find_floor) : find_floor_(find_floor) {}

  // Whether a level opened with depth levels around it has room.
  bool has_room(int depth) { return depth < unchecked_depth || frame_above_floor(); }

 private:
  [[gnu::noinline]] bool frame_above_floor();

  FindFloor find_floor_ = nullptr;
  std::uintptr_t floor_ = 0;
  bool floor_known_ = false;
};

}  // namespace common
