// SPDX-License-Identifier: ISC
// Linux on 64-bit ARM, for linux.cpp, which alone includes it: the
// system calls, the kernel's struct sigaction, and the process entry.
#pragma once

#include <cstdint>

namespace sys::kernel {

// Linux's numbers for AArch64: the generic table (asm-generic/unistd.h).
inline constexpr long call_writev = 66;
inline constexpr long call_ppoll = 73;
inline constexpr long call_rt_sigaction = 134;
inline constexpr long call_getrlimit = 163;
inline constexpr long call_prlimit64 = 261;

// A system call: the number in x8, the arguments in x0 to x3; the kernel
// returns minus the error number for a failure in x0 and keeps every other
// register.
inline long system_call(long number, long a, long b = 0, long c = 0, long d = 0) {
  register long x8 asm("x8") = number;
  register long x0 asm("x0") = a;
  register long x1 asm("x1") = b;
  register long x2 asm("x2") = c;
  register long x3 asm("x3") = d;
  asm volatile("svc #0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2), "r"(x3) : "memory");
  return x0;
}

// The kernel's struct sigaction on AArch64, which has the restorer field of
// x86-64.
struct Sigaction {
  long handler = 0;
  unsigned long flags = 0;
  long restorer = 0;
  std::uint64_t mask = 0;
};

}  // namespace sys::kernel

// The process entry. The stack pointer is 16-byte aligned at entry, where it
// points at the argument count, as a call needs it; the frame pointer and the
// link register are cleared, so that a walk of the frames ends here. 94 is
// exit_group.
asm(R"(
	.text
	.globl	_start
	.type	_start, %function
_start:
	mov	x29, #0
	mov	x30, #0
	mov	x0, sp
	adrp	x1, exptools_initial_stack
	str	x0, [x1, :lo12:exptools_initial_stack]
	ldr	w0, [sp]
	add	x1, sp, #8
	bl	main
	mov	x8, #94
	svc	#0
	.size	_start, . - _start
)");
