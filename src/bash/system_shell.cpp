// SPDX-License-Identifier: ISC
// The system boundary of a program that runs as a builtin, inside the shell
// (see shell_boundary.hpp), over the C library: the write and the write
// signals. The calls that are the same in a process of its own are
// system/hosted.cpp's.
#include <signal.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "bash/bash_api.hpp"
#include "bash/shell_boundary.hpp"
#include "system/system.hpp"

namespace exptools_bash {
namespace {

// The signals that a failing write raises, each with the error number that
// the write fails with once it is ignored.
struct WriteSignal {
  int signal;
  int error;
};
constexpr WriteSignal write_signals[] = {{SIGPIPE, EPIPE}, {SIGXFSZ, EFBIG}};
constexpr std::size_t write_signal_count = std::size(write_signals);

// What the call in progress has done to the shell. Nothing in the shell runs
// between begin_call() and end_call(), so one call is all there is.
struct Call {
  Capture* capture = nullptr;
  bool ignore_asked = false;  // the program asked for the write signals to be ignored
  bool ignoring = false;      // and they are, with the shell's dispositions in saved
  struct sigaction saved[write_signal_count] = {};
  bool raised[write_signal_count] = {};  // a write failed with the signal's error
  bool flushed = false;                  // the shell's own buffered output is written
};
Call call;

// The error number of a write or a wait that the user interrupted. It is no
// failure of the system's, and ends the write all the same; what the shell
// then does with the interrupt decides the status.
constexpr int interrupted_by_user = ECANCELED;

bool user_interrupts() { return interrupt_state != 0 || terminating_signal != 0; }

struct sigaction ignoring() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  return ignore;
}

// Before the call's first byte to a descriptor of the shell: what the shell
// has buffered goes first, and the write signals are ignored from then on,
// where the program asked. (bash flushes its standard output after every
// command, so its buffer is empty here unless C code that had written to it
// calls the builtin.) The shell's bytes are flushed under its own
// dispositions, as the shell itself would have flushed them.
void prepare_write() {
  if (!call.flushed) {
    std::fflush(stdout);
    std::fflush(stderr);
    call.flushed = true;
  }
  if (call.ignore_asked && !call.ignoring) {
    const struct sigaction ignore = ignoring();
    for (std::size_t i = 0; i < write_signal_count; ++i) sigaction(write_signals[i].signal, &ignore, &call.saved[i]);
    call.ignoring = true;
  }
}

void note_failure(int error) {
  for (std::size_t i = 0; i < write_signal_count; ++i)
    if (write_signals[i].error == error) call.raised[i] = true;
}

}  // namespace

Capture::~Capture() {
  if (data_ != inline_) std::free(data_);
}

bool Capture::append(const char* bytes, std::size_t size) {
  if (capacity_ - size_ <= size) {
    if (size >= SIZE_MAX / 2 - size_) return false;
    const std::size_t wanted = size_ + size + 1;
    const std::size_t capacity = wanted > 2 * capacity_ ? wanted : 2 * capacity_;
    char* grown = static_cast<char*>(data_ == inline_ ? std::malloc(capacity) : std::realloc(data_, capacity));
    if (grown == nullptr) return false;
    if (data_ == inline_) std::memcpy(grown, inline_, size_);
    data_ = grown;
    capacity_ = capacity;
  }
  std::memcpy(data_ + size_, bytes, size);
  size_ += size;
  return true;
}

void begin_call(Capture* capture) {
  call = Call{};
  call.capture = capture;
}

void end_call() {
  if (call.ignoring) {
    const struct sigaction ignore = ignoring();
    for (std::size_t i = 0; i < write_signal_count; ++i) {
      // A signal that the shell's mask blocks waits after the write that
      // raised it; ignoring it once more discards it, so that it ends with
      // the call, as it would with the program's process.
      if (call.raised[i]) sigaction(write_signals[i].signal, &ignore, nullptr);
      sigaction(write_signals[i].signal, &call.saved[i], nullptr);
    }
  }
  call = Call{};
}

}  // namespace exptools_bash

namespace sys {

using exptools_bash::call;

std::intptr_t write(int fd, const Piece* pieces, int count) {
  if (fd == 1 && call.capture != nullptr) {
    std::intptr_t total = 0;
    for (int i = 0; i < count; ++i) {
      if (!call.capture->append(pieces[i].data, pieces[i].size)) return total > 0 ? total : -ENOMEM;
      total += static_cast<std::intptr_t>(pieces[i].size);
    }
    return total;
  }
  if (exptools_bash::user_interrupts()) return -exptools_bash::interrupted_by_user;
  exptools_bash::prepare_write();
  const ssize_t written = writev(fd, reinterpret_cast<const iovec*>(pieces), count);
  if (written >= 0) return written;
  const int error = errno;
  if (error == EINTR && exptools_bash::user_interrupts()) return -exptools_bash::interrupted_by_user;
  exptools_bash::note_failure(error);
  return -error;
}

// The wait (wait_writable, in system/hosted.cpp) that the user interrupts
// ends with EINTR, and the write made next stops the call.

// Asked once at the start of every call; done at the call's first write, if
// it makes one, since a call under -v may write nothing at all.
void ignore_write_signals() { call.ignore_asked = true; }

}  // namespace sys
