// SPDX-License-Identifier: ISC
// The system boundary over the C library, for every system that has one: the
// calls that are the same wherever the code runs, in a process of its own or
// as a builtin inside a shell. The write and the write signals, which differ,
// are in hosted_process.cpp and in the builtins' shell/system_shell.cpp.
#include <poll.h>
#include <sys/resource.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstddef>

#include "exec_stack.hpp"
#include "system/system.hpp"

#if defined(__linux__)
#include <pthread.h>
#include <sys/auxv.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace sys {

static_assert(interrupted == EINTR);
static_assert(sizeof(Piece) == sizeof(iovec) && offsetof(Piece, data) == offsetof(iovec, iov_base) &&
              offsetof(Piece, size) == offsetof(iovec, iov_len));

int wait_writable(int fd, int delay_ms) {
  // With no events asked for, poll returns at the timeout, or where the
  // descriptor fails or hangs up, which it reports unasked.
  pollfd descriptor{fd, 0, 0};
  if (delay_ms > 0 && poll(&descriptor, 1, delay_ms) < 0) return -errno;
  descriptor.events = POLLOUT;
  return poll(&descriptor, 1, -1) >= 0 ? 0 : -errno;
}

namespace {

// The soft stack limit as the kernel's older call reads it, where the system
// has that call (the C library may read the limit with prlimit64 alone), in
// the same form as stack_limit's.
std::size_t limit_by_older_call() {
#if defined(__linux__) && (defined(SYS_ugetrlimit) || defined(SYS_getrlimit))
  // The kernel's struct of that call, in the processor's word, whose largest
  // value means no limit. ugetrlimit is the call under that name where an
  // older getrlimit, which cuts the value short, is beside it.
#if defined(SYS_ugetrlimit)
  constexpr long call = SYS_ugetrlimit;
#else
  constexpr long call = SYS_getrlimit;
#endif
  struct {
    unsigned long soft, hard;
  } limit{};
  if (syscall(call, RLIMIT_STACK, &limit) != 0) return 0;
  return limit.soft == ~0UL ? SIZE_MAX : static_cast<std::size_t>(limit.soft);
#else
  return 0;
#endif
}

std::size_t stack_limit() {
  // A filter that refuses one of the calls that read the limit may let
  // another through: the C library's first, then, on Linux, the others.
  rlimit limit{};
  bool read = getrlimit(RLIMIT_STACK, &limit) == 0;
#if defined(__linux__)
  read = read || prlimit(0, RLIMIT_STACK, nullptr, &limit) == 0;
#endif
  if (!read) return limit_by_older_call();
  if (limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  return static_cast<std::size_t>(limit.rlim_cur);
}

// The file name that exec put at the top of the stack this code runs on: the
// program's own, or, for a builtin, the shell's.
const char* exec_file_name() {
#if defined(__linux__)
  return reinterpret_cast<const char*>(getauxval(AT_EXECFN));
#else
  return nullptr;
#endif
}

}  // namespace

#if defined(EXPTOOLS_THREAD_STACKS) && defined(__linux__)
// The library's build (src/lib), which any thread may call: exec's stack is
// the main thread's alone. Another thread's bounds are those the thread
// library gave it. On the main thread the thread library would read them
// from /proc/self/maps, some 200 microseconds a call, so there they are
// exec's top and the soft limit, as in a process of its own. Where the
// bounds cannot be had, the stack's top is taken to be the caller's frame
// and its size unknown, under which no group is opened.
StackBounds stack_bounds() {
  if (static_cast<pid_t>(syscall(SYS_gettid)) == getpid()) return exec_stack_bounds(exec_file_name(), stack_limit());
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return {0, 0};
  void* lowest = nullptr;
  std::size_t size = 0;
  const bool read = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
  pthread_attr_destroy(&attributes);
  if (!read) return {0, 0};
  return {reinterpret_cast<std::uintptr_t>(lowest) + size, size};
}
#else
StackBounds stack_bounds() { return exec_stack_bounds(exec_file_name(), stack_limit()); }
#endif

}  // namespace sys
