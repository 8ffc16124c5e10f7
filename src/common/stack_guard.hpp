// SPDX-License-Identifier: ISC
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
// The floor is found when a level first asks for room for a group, at the
// word's first '(': finding it asks the system for the stack's bounds (on
// Linux a walk over the environment to the auxiliary vector), a few hundred
// instructions that a word without groups does not pay, and that no byte of
// one pays for either. The first group is always opened by the outermost
// level, whose frame and the system's call lie within the stack that the
// entry claims (entry_stack). A level checks its frame before it opens a
// group, so that a refused group takes no more of the stack than evaluating
// 1 does: wherever the program can start and evaluate 1, no word crashes it.
// The check itself calls nothing once the floor is found: a call out of the
// recursion would keep the compiler from holding the evaluation's state in
// registers across it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

// The stack left below the floor: room for the frames of one level and the
// calls a level makes, under the sanitizers too.
inline constexpr std::size_t stack_margin = 16 * 1024;

// The floor for a stack that ends below top and may grow to limit bytes: 0,
// no floor, when there is no limit (SIZE_MAX) or it reaches below address 0.
// Under a limit smaller than the margin the floor lies above top, and no
// level has room. Where the limit could not be read (0), the stack may be
// as small as the smallest on which evaluating 1 runs, which leaves no room
// for a level: any guess larger than that crashes under some real limit, so
// every group is refused.
constexpr std::uintptr_t stack_floor_for(std::uintptr_t top, std::size_t limit) {
  if (limit == 0) return UINTPTR_MAX;
  if (limit > top) return 0;
  return top - limit + stack_margin;
}

// The stack that an entry claims below its own frame before it does anything
// else: room for the deepest of its calls outside the nested levels (an
// evaluation's outermost level and its report of an error, the writes).
// Each compiler lays out its frames otherwise, and a Debug build's are the
// larger: the deepest call there is the report of a failed write behind
// exp's syntax error, made from inside the write and sent on to standard
// error. So the size is the most that GCC's and Clang's Release and Debug
// builds were measured to need (docs/performance.md), with about a third to
// spare. The e2e tables' edge
// rows hold it, in the test command's Debug build and in Clang's Release
// build: each runs a report where 1 of the same length has just room, and
// crashes where the claim is smaller than the report needs.
// In a shell's builtin the claim bounds only the program's own frames: the
// shell's code (a trap, a signal handler) may run inside a call.
inline constexpr std::size_t entry_stack = 1792;

// Claims entry_stack bytes of the stack below the caller's frame, with a
// frame of that size. A process whose stack cannot hold them ends here, on
// every word of the same length alike, rather than later on some words only:
// wherever a program can evaluate 1, no word of that length crashes it.
void claim_entry_stack();

// The floor of this thread's stack, from its bounds as the system gives them
// (sys::stack_bounds). Where the system does not say where the stack ends,
// it is taken to end at this call's frame.
std::uintptr_t stack_floor();

class StackGuard {
 public:
  // No floor at all: for callers whose nesting is bounded otherwise.
  constexpr StackGuard() = default;
  constexpr explicit StackGuard(std::uintptr_t floor) : floor_(floor) {}

  // The floor of this thread's stack (stack_floor()), found when a level
  // first asks for room. Until then the floor is the highest address there
  // is, above every frame, which also stands for "not found yet": a floor
  // found to be that high refuses the group, which ends the evaluation, so
  // it is asked for once at most all the same.
  static constexpr StackGuard of_this_thread() { return StackGuard{not_found}; }

  // Whether the frame of the level that asks lies above the floor.
  [[gnu::always_inline]] bool has_room() {
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (frame > floor_) return true;
    if (floor_ != not_found) return false;
    find_floor();
    return frame > floor_;
  }

 private:
  static constexpr std::uintptr_t not_found = UINTPTR_MAX;

  // Out of line, and called once at most: the levels' own code stays as it
  // is without it.
  [[gnu::noinline, gnu::cold]] void find_floor();

  std::uintptr_t floor_ = 0;
};

}  // namespace common
