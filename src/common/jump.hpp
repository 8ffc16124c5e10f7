// SPDX-License-Identifier: ISC
// How a core's evaluation ends from any depth. Each core's fail() records
// the outcome in the evaluation's Failure and jumps to its target, past the
// pending frames, which never resume: no frame in between owns anything that
// would need unwinding. The jump is the compiler's own, __builtin_setjmp and
// __builtin_longjmp, which needs no C library: unlike the C library's setjmp,
// it saves only the frame and stack pointers and the place to go on, five
// words. A function that jumps is never inlined, so fail() is each core's
// own, written where it fails, as the core's frames want it.
//
// The target is set by a function of its own, each core's catch_failure():
// it sets the target, calls the evaluation, and returns false when a failure
// jumped back to it. The jump must come from a function other than the one
// that set the target, and the Failure and whatever catch_failure() hands
// back live in its caller, not among its own locals, which a jump may leave
// stale. The evaluation itself stays out of catch_failure(): a compiler keeps
// the locals of a function that sets a target in memory.
#pragma once

namespace common {

// The buffer of the jump.
struct JumpBuffer {
  void* words[5];
};

// One evaluation's end by a failure: what it was (Outcome::value until one
// happens), and where it jumps to.
template <typename Outcome>
struct Failure {
  Outcome outcome = Outcome::value;
  JumpBuffer target;
};

}  // namespace common
