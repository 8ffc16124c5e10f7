// SPDX-License-Identifier: ISC
// The system boundary over the C library, for every system that has one.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstddef>

#include "system/system.hpp"

#if defined(__linux__)
#include <sys/auxv.h>
#endif

namespace common::sys {

static_assert(interrupted == EINTR);
static_assert(sizeof(Piece) == sizeof(iovec) && offsetof(Piece, data) == offsetof(iovec, iov_base) &&
              offsetof(Piece, size) == offsetof(iovec, iov_len));

std::intptr_t write(int fd, const Piece* pieces, int count) {
  const ssize_t written = writev(fd, reinterpret_cast<const iovec*>(pieces), count);
  return written >= 0 ? written : -errno;
}

int wait_writable(int fd) {
  pollfd descriptor{fd, POLLOUT, 0};
  return poll(&descriptor, 1, -1) >= 0 ? 0 : -errno;
}

void ignore_write_signals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

std::size_t stack_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return 0;
  if (limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  return static_cast<std::size_t>(limit.rlim_cur);
}

const char* exec_file_name() {
#if defined(__linux__)
  return reinterpret_cast<const char*>(getauxval(AT_EXECFN));
#else
  return nullptr;
#endif
}

}  // namespace common::sys
