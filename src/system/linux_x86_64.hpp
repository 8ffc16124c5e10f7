// SPDX-License-Identifier: ISC
// Linux on x86-64, for linux.cpp, which alone includes it: the system
// calls, the kernel's struct sigaction, and the process entry.
#pragma once

#include <cstdint>

namespace sys::kernel {

// Linux's numbers for x86-64.
inline constexpr long call_writev = 20;
inline constexpr long call_rt_sigaction = 13;
inline constexpr long call_getrlimit = 97;
inline constexpr long call_prlimit64 = 302;
inline constexpr long call_ppoll = 271;

// A system call: the number in rax, the arguments in rdi, rsi, rdx and r10;
// the kernel returns minus the error number for a failure and clobbers rcx
// and r11.
inline long system_call(long number, long a, long b = 0, long c = 0, long d = 0) {
  register long r10 asm("r10") = d;
  long result;
  asm volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10) : "rcx", "r11", "memory");
  return result;
}

// The kernel's struct sigaction.
struct Sigaction {
  long handler = 0;
  unsigned long flags = 0;
  long restorer = 0;
  std::uint64_t mask = 0;
};

}  // namespace sys::kernel

// The process entry. The stack pointer is 16-byte aligned at entry, where it
// points at the argument count, and is aligned again for the call; 231 is
// exit_group.
asm(R"(
	.text
	.globl	_start
	.type	_start, @function
_start:
	xor	%ebp, %ebp
	mov	%rsp, exptools_initial_stack(%rip)
	mov	(%rsp), %edi
	lea	8(%rsp), %rsi
	and	$-16, %rsp
	call	main
	mov	%eax, %edi
	mov	$231, %eax
	syscall
	hlt
	.size	_start, . - _start
)");
