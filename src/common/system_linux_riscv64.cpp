// SPDX-License-Identifier: ISC
// The system boundary with no C library, for Linux on 64-bit RISC-V: the
// process entry, and the few system calls that the programs make, made
// directly.
//
// As on x86-64 (system_linux_x86_64.cpp), the process starts at _start, calls
// main, and ends with the status main returns: a static C library's start-up
// would cost more than the rest of a call.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "common/system.hpp"

// The stack as exec left it, noted by _start: the argument count, the
// arguments, a null, the environment, a null, and the auxiliary vector of key
// and value pairs.
extern "C" {
[[gnu::used]] const std::uintptr_t* exptools_initial_stack = nullptr;
}

namespace common::sys {
namespace {

// Linux's numbers for RISC-V: the generic table (asm-generic/unistd.h).
constexpr long call_writev = 66;
constexpr long call_ppoll = 73;
constexpr long call_rt_sigaction = 134;
constexpr long call_getrlimit = 163;
constexpr long signal_pipe = 13;
constexpr long signal_file_size = 25;
constexpr long resource_stack = 3;
constexpr std::uintptr_t auxv_exec_file_name = 31;  // AT_EXECFN

// A system call: the number in a7, the arguments in a0 to a3; the kernel
// returns minus the error number for a failure in a0 and keeps every other
// register.
long system_call(long number, long a, long b = 0, long c = 0, long d = 0) {
  register long a7 asm("a7") = number;
  register long a0 asm("a0") = a;
  register long a1 asm("a1") = b;
  register long a2 asm("a2") = c;
  register long a3 asm("a3") = d;
  asm volatile("ecall" : "+r"(a0) : "r"(a7), "r"(a1), "r"(a2), "r"(a3) : "memory");
  return a0;
}

}  // namespace

static_assert(interrupted == 4, "EINTR");

std::intptr_t write(int fd, const Piece* pieces, int count) {
  return system_call(call_writev, fd, reinterpret_cast<long>(pieces), count);
}

int wait_writable(int fd) {
  // The kernel's struct pollfd, and POLLOUT; no timeout and no signal mask.
  struct {
    int fd;
    short events;
    short revents;
  } descriptor{fd, 4, 0};
  const long result = system_call(call_ppoll, reinterpret_cast<long>(&descriptor), 1);
  return result >= 0 ? 0 : static_cast<int>(result);
}

void ignore_write_signals() {
  // The kernel's struct sigaction on RISC-V, which has no restorer field: the
  // kernel returns from a handler through its own vDSO.
  struct {
    long handler = 1;  // SIG_IGN
    unsigned long flags = 0;
    std::uint64_t mask = 0;
  } const ignore;
  for (long signal : {signal_pipe, signal_file_size})
    system_call(call_rt_sigaction, signal, reinterpret_cast<long>(&ignore), 0, sizeof ignore.mask);
}

std::size_t stack_limit() {
  struct {
    std::uint64_t soft, hard;
  } limit{};
  if (system_call(call_getrlimit, resource_stack, reinterpret_cast<long>(&limit)) != 0) return 0;
  return limit.soft == UINT64_MAX ? SIZE_MAX : limit.soft;
}

// The auxiliary vector says where. It lies behind the environment, which can
// be long, so it is looked for only when asked.
const char* exec_file_name() {
  const std::uintptr_t* p = exptools_initial_stack;
  if (p == nullptr) return nullptr;
  p += 1 + p[0] + 1;
  while (*p != 0) ++p;
  for (++p; p[0] != 0; p += 2)
    if (p[0] == auxv_exec_file_name) return reinterpret_cast<const char*>(p[1]);
  return nullptr;
}

}  // namespace common::sys

// The process entry. The global pointer is set first, without relaxation
// (which would make its own load relative to it), since the linker relaxes
// accesses near it into gp-relative ones. The stack pointer is 16-byte
// aligned at entry, where it points at the argument count, as a call needs
// it; the return address is cleared, so that a walk of the frames ends here.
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
