// SPDX-License-Identifier: ISC
// The target of a jump out of any depth of an evaluation: the buffer of the
// compiler's __builtin_setjmp and __builtin_longjmp, five words. Unlike the C
// library's setjmp, they save only the frame and stack pointers and the place
// to go on, and a jump must come from a function other than the one that set
// the target.
#pragma once

namespace common {

struct JumpBuffer {
  void* words[5];
};

}  // namespace common
