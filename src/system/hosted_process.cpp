// SPDX-License-Identifier: ISC
// The write and the write signals over the C library, for a program that runs
// as a process of its own.
#include <signal.h>
#include <sys/uio.h>

#include <cerrno>

#include "system/system.hpp"

namespace sys {

std::intptr_t write(int fd, const Piece* pieces, int count) {
  const ssize_t written = writev(fd, reinterpret_cast<const iovec*>(pieces), count);
  return written >= 0 ? written : -errno;
}

void ignore_write_signals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace sys
