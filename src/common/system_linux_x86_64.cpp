// SPDX-License-Identifier: ISC
// The system boundary with no C library, for Linux on x86-64: the process
// entry, and the few system calls that the programs make, made directly.
//
// A static C library's start-up probes the processor, applies relocations
// and sets up threads and stdio before main runs; on a virtual machine the
// probes alone cost more than the rest of a call. These programs need none of
// it, so here the process starts at _start, calls main, and ends with the
// status main returns.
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

// Linux's numbers for x86-64.
constexpr long call_writev = 20;
constexpr long call_rt_sigaction = 13;
constexpr long call_getrlimit = 97;
constexpr long call_ppoll = 271;
constexpr long signal_pipe = 13;
constexpr long signal_file_size = 25;
constexpr long resource_stack = 3;
constexpr std::uintptr_t auxv_exec_file_name = 31;  // AT_EXECFN

// A system call: the number in rax, the arguments in rdi, rsi, rdx and r10;
// the kernel returns minus the error number for a failure and clobbers rcx
// and r11.
long system_call(long number, long a, long b = 0, long c = 0, long d = 0) {
  register long r10 asm("r10") = d;
  long result;
  asm volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10) : "rcx", "r11", "memory");
  return result;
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
  // The kernel's struct sigaction: a handler of 1 (SIG_IGN) needs no restorer.
  struct {
    long handler = 1;
    unsigned long flags = 0;
    long restorer = 0;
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

// The process entry. The stack pointer is 16-byte aligned at entry, where it
// points at the argument count, and is aligned again for the call.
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
