// SPDX-License-Identifier: ISC
// Complete writes and the run-time error report, shared by the entries.
//
// Every write is checked: stdio and iostreams buffer, and a failure they meet
// at exit never reaches the exit status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "system/system.hpp"

namespace common {

// Where a run-time error happened: one 32-bit number, written as its two
// halves in hexadecimal, "HHHH:LLLL". Each failure site of a program has one
// fixed location, which a program writes as 0xHHHH'LLLL.
struct CodeLocation {
  std::uint32_t address;
};

inline constexpr int zero_divisor_code = 200;
// A write that makes no progress, and any failure whose error number an exit
// status cannot carry.
inline constexpr int short_write_code = 101;

// The code, and so the exit status, that a write failing with error stands for.
constexpr int failure_code(std::intptr_t error) {
  return error >= 1 && error <= 255 ? static_cast<int>(error) : short_write_code;
}

// The calls that write_all makes: sys::write and sys::wait_writable, or a
// test's stand-ins.
using WriteCall = std::intptr_t (*)(int fd, const sys::Piece* pieces, int count);
using WaitCall = int (*)(int fd, int delay_ms);

// Writes the pieces, at most max_pieces of them (a call with more does not
// compile), in order, to the end: a
// write that takes only a part is followed by one for the rest, one that a
// signal interrupted is made again, and one that a full non-blocking
// descriptor refused is made again once the descriptor takes bytes. Where
// the descriptor refuses bytes again just after the wait said it takes them,
// each wait first sleeps, 1 ms, then twice as long as the last, up to
// max_back_off_ms, until a write takes bytes: the wait cannot tell such a
// descriptor from one with room, and the loop must not spin. Returns 0 when
// every byte was written, otherwise the failure's code: 101 for a write that
// wrote nothing.
inline constexpr std::size_t max_pieces = 4;
inline constexpr int max_back_off_ms = 128;
// No site: a failure of write_listed is returned, not reported.
inline constexpr CodeLocation no_report{0};
// The work of write_all and write_or_report, out of line, on a list that
// their constraint held to max_pieces: a failure's code, which where
// report_at is a site is first reported there (runtime_error), over the same
// write and wait.
int write_listed(int fd, const std::string_view* pieces, std::size_t listed, WriteCall write, WaitCall wait,
                 CodeLocation report_at);
template <std::size_t count>
int write_all(int fd, const std::string_view (&pieces)[count], WriteCall write = sys::write,
              WaitCall wait = sys::wait_writable) requires(count <= max_pieces) {
  return write_listed(fd, pieces, count, write, wait, no_report);
}

// "Runtime error CCC at SSSS:OOOO." and CR LF.
struct RuntimeErrorText {
  char text[40];
  std::size_t size;
  std::string_view view() const { return {text, size}; }
};
RuntimeErrorText runtime_error_text(int code, CodeLocation where);

// Writes the run-time error report and returns the code, which is the exit
// status. The report goes to standard output; where standard output does not
// take all of it (it has just failed a write, or cannot take the report), the
// whole report goes to standard error instead, so that it is not lost. Should
// standard error fail too, nothing more is tried: the status still tells.
int runtime_error(int code, CodeLocation where, WriteCall write = sys::write, WaitCall wait = sys::wait_writable);

// Writes the pieces, at most max_pieces of them, to standard output. Returns
// 0, or, when the write failed, the exit status of the run-time error report
// given for it at where.
template <std::size_t count>
int write_or_report(const std::string_view (&pieces)[count], CodeLocation where) requires(count <= max_pieces) {
  return write_listed(1, pieces, count, sys::write, sys::wait_writable, where);
}

}  // namespace common
