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
//
// clang has no __builtin_setjmp for WebAssembly, whose code cannot reach its
// own stack: there setjmp and longjmp are lowered to WebAssembly's exception
// handling (-mllvm -wasm-enable-sjlj), over the small run-time of
// src/system/wasi_jump.cpp, and the buffer holds the target's id. The two
// macros below name whichever the target has; they are macros, as the target
// must be set in the frame of the function that names it.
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

#if defined(__wasm__)
extern "C" {
[[gnu::returns_twice]] int setjmp(void* buffer);
[[noreturn]] void longjmp(void* buffer, int value);
}
#endif

}  // namespace common

// Sets the target in the calling function's frame: 0 there, and 1 where a
// jump to it arrives.
#if defined(__wasm__)
#define COMMON_SET_JUMP_TARGET(buffer) ::common::setjmp((buffer).words)
#define COMMON_JUMP(buffer) ::common::longjmp((buffer).words, 1)
#else
#define COMMON_SET_JUMP_TARGET(buffer) __builtin_setjmp((buffer).words)
#define COMMON_JUMP(buffer) __builtin_longjmp((buffer).words, 1)
#endif
