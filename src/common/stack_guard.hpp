// Room on the stack for one more nested group.
//
// exp and miniexp open a parenthesised group by recursion, one frame for each
// level, and allow up to 1,000 levels. That fits in the stack a process
// usually has, but not under every soft stack limit (ulimit -s) it can be
// started with. So from unchecked_depth levels on, each level compares its
// frame's address with a floor that leaves stack_margin bytes of the stack
// below it; a level under the floor is refused as too deep nesting, before it
// could overflow the stack.
//
// The floor is worked out from the stack limit only when a level first needs
// it, so that a run with fewer levels asks the system nothing. The check
// itself calls nothing: a call out of the recursion would keep the compiler
// from holding the evaluation's state in registers across it. So a floor not
// yet known counts as no room, and the evaluation, which writes nothing and
// has nothing to undo, starts again once it is known.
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

// The address just above the highest byte of this process's stack, from
// which the stack limit counts; 0 when the system does not say.
std::uintptr_t stack_top();

// The floor of this process's stack, from the system.
std::uintptr_t stack_floor();

class StackGuard {
 public:
  using FindFloor = std::uintptr_t (*)();

  // No floor at all: for callers whose nesting is bounded otherwise.
  constexpr StackGuard() = default;
  // A floor that find_floor works out when it is first needed.
  constexpr explicit StackGuard(FindFloor find_floor) : find_floor_(find_floor), floor_(unknown) {}

  // Whether a level opened with depth levels around it has room. No, too,
  // while the floor is not known.
  [[gnu::always_inline]] bool has_room(int depth) {
    if (depth < unchecked_depth || reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) > floor_) return true;
    wants_floor_ = floor_ == unknown;
    return false;
  }

  // Whether has_room() said no for want of the floor; then the evaluation
  // starts again with a guard that knows it.
  bool wants_floor() const { return wants_floor_; }
  StackGuard with_floor() const { return StackGuard(find_floor_, find_floor_()); }

 private:
  static constexpr std::uintptr_t unknown = UINTPTR_MAX;

  constexpr StackGuard(FindFloor find_floor, std::uintptr_t floor) : find_floor_(find_floor), floor_(floor) {}

  FindFloor find_floor_ = nullptr;
  std::uintptr_t floor_ = 0;
  bool wants_floor_ = false;
};

}  // namespace common
