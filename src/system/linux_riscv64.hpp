// SPDX-License-Identifier: ISC
// Linux on 64-bit RISC-V, for linux.cpp, which alone includes it: the
// system calls, the kernel's struct sigaction, and the process entry.
#pragma once

#include <cstdint>

namespace sys::kernel {

// Linux's numbers for RISC-V: the generic table (asm-generic/unistd.h).
inline constexpr long call_writev = 66;
inline constexpr long call_ppoll = 73;
inline constexpr long call_rt_sigaction = 134;
inline constexpr long call_getrlimit = 163;
inline constexpr long call_prlimit64 = 261;

// A system call: the number in a7, the arguments in a0 to a3; the kernel
// returns minus the error number for a failure in a0 and keeps every other
// register.
inline long system_call(long number, long a, long b = 0, long c = 0, long d = 0) {
  register long a7 asm("a7") = number;
  register long a0 asm("a0") = a;
  register long a1 asm("a1") = b;
  register long a2 asm("a2") = c;
  register long a3 asm("a3") = d;
  asm volatile("ecall" : "+r"(a0) : "r"(a7), "r"(a1), "r"(a2), "r"(a3) : "memory");
  return a0;
}

// The kernel's struct sigaction on RISC-V, which has no restorer field: the
// kernel returns from a handler through its own vDSO.
struct Sigaction {
  long handler = 0;
  unsigned long flags = 0;
  std::uint64_t mask = 0;
};

}  // namespace sys::kernel

// The process entry. The global pointer is set first, without relaxation
// (which would make its own load relative to it), since the linker relaxes
// accesses near it into gp-relative ones. The stack pointer is 16-byte
// aligned at entry, where it points at the argument count, as a call needs
// it; the return address is cleared, so that a walk of the frames ends here.
// 94 is exit_group.
asm(R"(
	.text
	.globl	_start
	.type	_start, @function
_start:
	.option	push
	.option	norelax
	lla	gp, __global_pointer$
	.option	pop
	li	ra, 0
	lla	t0, exptools_initial_stack
	sd	sp, 0(t0)
	lw	a0, 0(sp)
	addi	a1, sp, 8
	call	main
	li	a7, 94
	ecall
	.size	_start, . - _start
)");
