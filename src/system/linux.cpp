// SPDX-License-Identifier: ISC
// The system boundary with no C library, for Linux: the process entry, and the
// few system calls that the programs make, made directly. What differs from
// one processor to the next (the call instruction, the call numbers, the
// kernel's struct sigaction and the entry itself) is in its linux_*.hpp.
//
// A static C library's start-up probes the processor, applies relocations
// and sets up threads and stdio before main runs; on a virtual machine the
// probes alone cost more than the rest of a call. These programs need none of
// it, so here the process starts at _start, calls main, and ends with the
// status main returns.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "exec_stack.hpp"
#include "system/system.hpp"

// The stack as exec left it, noted by _start: the argument count, the
// arguments, a null, the environment, a null, and the auxiliary vector of key
// and value pairs.
extern "C" {
[[gnu::used]] const std::uintptr_t* exptools_initial_stack = nullptr;
}

// The processor's half, by what the compiler targets rather than what the
// build was told, so that a mismatch stops here and not at run time. Each
// header emits the process entry, and so is included here only.
#if defined(__x86_64__)
#include "linux_x86_64.hpp"
#elif defined(__aarch64__)
#include "linux_aarch64.hpp"
#elif defined(__riscv) && __riscv_xlen == 64
#include "linux_riscv64.hpp"
#else
#error "no freestanding system boundary for this processor: configure with EXPTOOLS_FREESTANDING=OFF"
#endif

namespace sys {
namespace {

using kernel::system_call;

// Linux's numbers that are the same on every processor here.
constexpr long signal_pipe = 13;
constexpr long signal_file_size = 25;
constexpr long resource_stack = 3;
constexpr std::uintptr_t auxv_exec_file_name = 31;  // AT_EXECFN

}  // namespace

static_assert(interrupted == 4, "EINTR");

std::intptr_t write(int fd, const Piece* pieces, int count) {
  return system_call(kernel::call_writev, fd, reinterpret_cast<long>(pieces), count);
}

int wait_writable(int fd, int delay_ms) {
  // The kernel's struct pollfd and struct timespec. With no events asked
  // for, ppoll returns at the timeout, or where the descriptor fails or
  // hangs up, which it reports unasked; then with POLLOUT and no timeout.
  // Neither has a signal mask. The kernel writes the time left back into
  // the timeout, so it is not const.
  struct {
    int fd;
    short events;
    short revents;
  } descriptor{fd, 0, 0};
  struct {
    long seconds, nanoseconds;
  } delay{delay_ms / 1000, delay_ms % 1000 * 1'000'000L};
  const auto polled = reinterpret_cast<long>(&descriptor);
  if (delay_ms > 0) {
    const long slept = system_call(kernel::call_ppoll, polled, 1, reinterpret_cast<long>(&delay));
    if (slept < 0) return static_cast<int>(slept);
  }
  descriptor.events = 4;
  const long result = system_call(kernel::call_ppoll, polled, 1);
  return result >= 0 ? 0 : static_cast<int>(result);
}

void ignore_write_signals() {
  // A handler of 1 (SIG_IGN) needs no restorer, where the struct has one.
  const kernel::Sigaction ignore{.handler = 1};
  for (long signal : {signal_pipe, signal_file_size})
    system_call(kernel::call_rt_sigaction, signal, reinterpret_cast<long>(&ignore), 0, sizeof ignore.mask);
}

namespace {

std::size_t stack_limit() {
  struct {
    std::uint64_t soft, hard;
  } limit{};
  // Two calls read the limit, and a filter that refuses one may let the
  // other through; prlimit64 with no new limit, on this process (0), reads.
  const long to = reinterpret_cast<long>(&limit);
  if (system_call(kernel::call_getrlimit, resource_stack, to) != 0 &&
      system_call(kernel::call_prlimit64, 0, resource_stack, 0, to) != 0)
    return 0;
  return limit.soft == UINT64_MAX ? SIZE_MAX : limit.soft;
}

// The auxiliary vector says where exec put the file name. It lies behind the
// environment, which can be long, so it is looked for only when asked.
const char* exec_file_name() {
  const std::uintptr_t* p = exptools_initial_stack;
  if (p == nullptr) return nullptr;
  p += 1 + p[0] + 1;
  while (*p != 0) ++p;
  for (++p; p[0] != 0; p += 2)
    if (p[0] == auxv_exec_file_name) return reinterpret_cast<const char*>(p[1]);
  return nullptr;
}

}  // namespace

StackBounds stack_bounds() { return exec_stack_bounds(exec_file_name(), stack_limit()); }

}  // namespace sys
