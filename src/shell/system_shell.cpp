// SPDX-License-Identifier: ISC
// The system boundary of a program that runs as a builtin, inside the shell
// (see shell_boundary.hpp), over the C library: the write and the write
// signals. The calls that are the same in a process of its own are
// system/hosted.cpp's.
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

#include "shell/shell_boundary.hpp"
#include "system/system.hpp"

namespace exptools_shell {
namespace {

// The error number of a write or a wait that the user interrupted. It is no
// failure of the system's, and ends the write all the same; what the shell
// then does with the interrupt decides the status.
constexpr int interrupted_by_user = ECANCELED;

sigset_t just(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  return set;
}

bool pending(int signal) {
  sigset_t set;
  return sigpending(&set) == 0 && sigismember(&set, signal) == 1;
}

// Before the call's first byte to a descriptor of the shell: what the shell
// has buffered goes first, and the write signals are blocked from then on,
// where the program asked. (bash and zsh flush their standard output after
// every command, so the buffer is empty here unless C code that had written
// to it calls the builtin.) The shell's bytes are flushed under its own mask, as
// the shell itself would have flushed them.
//
// Blocked, not ignored: ignoring a signal discards one that is pending, and
// one sent to the shell during the call, which must reach the shell once the
// call ends. A write whose signal is blocked fails with its error number all
// the same, and leaves the signal pending.
void prepare_write(CallState& call) {
  if (!call.flushed) {
    std::fflush(stdout);
    std::fflush(stderr);
    call.flushed = true;
  }
  if (call.block_asked && !call.blocking) {
    sigset_t both;
    sigemptyset(&both);
    for (const WriteSignal& w : write_signals) sigaddset(&both, w.signal);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &both, &before);
    for (std::size_t i = 0; i < std::size(write_signals); ++i) {
      call.was_blocked[i] = sigismember(&before, write_signals[i].signal) == 1;
      call.was_pending[i] = pending(write_signals[i].signal);
    }
    call.blocking = true;
  }
}

void note_failure(CallState& call, int error) {
  for (std::size_t i = 0; i < std::size(write_signals); ++i)
    if (write_signals[i].error == error) call.raised[i] = true;
}

// Takes the signal that a failed write of the call raised, which would have
// been the program's process's. The kernel leaves it pending on the shell's
// thread, as sent by the shell's own process, apart from one sent to the
// process from elsewhere, and gives out the thread's first. One taken that
// the write did not raise goes back where it was: one from elsewhere (the
// write raised none: a file system's own size limit fails with EFBIG without
// SIGXFSZ) to the process, and one that was pending on the thread before the
// call, into which the write's merged, to the thread.
void take_raised(int signal, bool was_pending) {
  const sigset_t set = just(signal);
  siginfo_t info{};
  const timespec now{};
  int taken;
  while ((taken = sigtimedwait(&set, &info, &now)) < 0 && errno == EINTR) {
  }
  if (taken != signal) return;
  if (info.si_code != SI_USER || info.si_pid != getpid())
    kill(getpid(), signal);
  else if (was_pending && !pending(signal))
    raise(signal);
}

}  // namespace

// Out of end_call, which is inline, and which a call that never blocked the
// write signals passes straight through.
void give_back_write_signals(const CallState& call) {
  sigset_t unblock;
  sigemptyset(&unblock);
  for (std::size_t i = 0; i < std::size(write_signals); ++i) {
    if (call.raised[i]) take_raised(write_signals[i].signal, call.was_pending[i]);
    if (!call.was_blocked[i]) sigaddset(&unblock, write_signals[i].signal);
  }
  // A signal sent from elsewhere during the call is acted on here, as the
  // shell acts on it: its trap, or its default action.
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
}

namespace {

// The bytes of a write into the caller's buffers: standard output's and
// standard error's, no other descriptor.
[[gnu::noinline]] std::intptr_t keep(int fd, const sys::Piece* pieces, int count, OutputBuffer* buffers) {
  if (fd != 1 && fd != 2) return -EBADF;
  OutputBuffer& buffer = buffers[fd - 1];
  const std::size_t before = buffer.length;
  for (const sys::Piece* piece = pieces; piece != pieces + count; ++piece) buffer.append(piece->data, piece->size);
  return static_cast<std::intptr_t>(buffer.length - before);
}

// The longest piece that a write copies into a caller's buffer with no call.
constexpr std::size_t short_piece = 16;

// Copies count bytes, from sizeof(Word) to twice that, as two moves of a
// Word, the first one's and the last one's, which overlap where count is not
// twice sizeof(Word).
template <typename Word>
void copy_ends(char* to, const char* from, std::size_t count) {
  Word head;
  Word tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + count - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + count - sizeof tail, &tail, sizeof tail);
}

// OutputBuffer::append for count up to short_piece, copied with no call.
void append_short(OutputBuffer& buffer, const char* bytes, std::size_t count) {
  if (buffer.size > buffer.length + 1) {
    const std::size_t room = buffer.size - 1 - buffer.length;
    const std::size_t taken = count < room ? count : room;
    char* const to = buffer.data + buffer.length;
    if (taken >= 8) {
      copy_ends<std::uint64_t>(to, bytes, taken);
    } else if (taken >= 4) {
      copy_ends<std::uint32_t>(to, bytes, taken);
    } else if (taken > 0) {
      // The first byte, the middle one and the last.
      const char first = bytes[0];
      const char middle = bytes[taken / 2];
      const char last = bytes[taken - 1];
      to[0] = first;
      to[taken / 2] = middle;
      to[taken - 1] = last;
    }
    to[taken] = '\0';
  }
  buffer.length += count;
}

// A write to a descriptor of the shell, or into -v's capture. Out of line,
// so that a write into the buffers saves none of the registers it needs.
[[gnu::noinline]] std::intptr_t write_out(int fd, const sys::Piece* pieces, int count, CallState& call) {
  if (fd == 1 && call.capture != nullptr) {
    std::intptr_t total = 0;
    for (int i = 0; i < count; ++i) {
      if (!call.capture->append(pieces[i].data, pieces[i].size)) return total > 0 ? total : -ENOMEM;
      total += static_cast<std::intptr_t>(pieces[i].size);
    }
    return total;
  }
  if (shell_interrupted()) return -interrupted_by_user;
  prepare_write(call);
  const ssize_t written = writev(fd, reinterpret_cast<const iovec*>(pieces), count);
  if (written >= 0) return written;
  const int error = errno;
  if (error == EINTR && shell_interrupted()) return -interrupted_by_user;
  note_failure(call, error);
  return -error;
}

}  // namespace

thread_local constinit CallState* current_call = nullptr;

void Capture::clear() {
  if (data_ != inline_) shell_free(data_);
  data_ = inline_;
  size_ = 0;
  capacity_ = sizeof inline_;
}

bool Capture::append(const char* bytes, std::size_t size) {
  if (capacity_ - size_ <= size) {
    if (size >= SIZE_MAX / 2 - size_) return false;
    const std::size_t wanted = size_ + size + 1;
    const std::size_t capacity = wanted > 2 * capacity_ ? wanted : 2 * capacity_;
    char* grown = static_cast<char*>(data_ == inline_ ? shell_allocate(capacity) : shell_reallocate(data_, capacity));
    if (grown == nullptr) return false;
    if (data_ == inline_) std::memcpy(grown, inline_, size_);
    data_ = grown;
    capacity_ = capacity;
  }
  std::memcpy(data_ + size_, bytes, size);
  size_ += size;
  return true;
}

void OutputBuffer::append(const char* bytes, std::size_t count) {
  if (size > length + 1) {
    const std::size_t room = size - 1 - length;
    const std::size_t taken = count < room ? count : room;
    std::memcpy(data + length, bytes, taken);
    data[length + taken] = '\0';
  }
  length += count;
}

}  // namespace exptools_shell

namespace sys {

// Made only inside a call (run_call), as a program's entry makes it.
//
// Nearly every write of a program into the caller's buffers is one short
// piece (a value, a line of a report), which is kept here with no call at
// all; every other write goes on by a tail call, so that this one saves no
// register.
std::intptr_t write(int fd, const Piece* pieces, int count) {
  exptools_shell::CallState& call = *exptools_shell::current_call;
  if (call.buffers == nullptr) return exptools_shell::write_out(fd, pieces, count, call);
  if ((fd != 1 && fd != 2) || count != 1 || pieces->size > exptools_shell::short_piece)
    return exptools_shell::keep(fd, pieces, count, call.buffers);
  const std::size_t size = pieces->size;
  exptools_shell::append_short(call.buffers[fd == 2], pieces->data, size);
  return static_cast<std::intptr_t>(size);
}

// The wait (wait_writable, in system/hosted.cpp) that the user interrupts
// ends with EINTR, and the write made next stops the call.

// Asked once at the start of every call; done at the call's first write, if
// it makes one, since a call under -v may write nothing at all.
void ignore_write_signals() { exptools_shell::current_call->block_asked = true; }

}  // namespace sys
