// Checked writes and the run-time error report, shared by the entries.
//
// A write is one writev(2) call whose result is checked: stdio and iostreams
// buffer, and a failure they meet at exit never reaches the exit status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace common {

// Where a run-time error happened, written as "SSSS:OOOO". Each failure site of
// a program has one fixed location.
struct CodeLocation {
  std::uint16_t segment;
  std::uint16_t offset;
};

inline constexpr int zero_divisor_code = 200;
inline constexpr int short_write_code = 101;

// Writes the pieces, at most max_pieces of them, one after the other, with a
// single system call. Returns 0 when every byte was written, 101 when fewer
// were, otherwise the errno of the failure.
inline constexpr std::size_t max_pieces = 4;
int write_all(int fd, std::initializer_list<std::string_view> pieces);

// "Runtime error CCC at SSSS:OOOO." and CR LF.
struct RuntimeErrorText {
  char text[40];
  std::size_t size;
  std::string_view view() const { return {text, size}; }
};
RuntimeErrorText runtime_error_text(int code, CodeLocation where);

// Writes the run-time error report to standard output and returns the code,
// which is the exit status. A report that cannot be written changes nothing:
// the status still tells.
int runtime_error(int code, CodeLocation where);

// Writes the pieces to standard output. Returns 0, or, when the write failed,
// the exit status of the run-time error report given for it at where.
int write_or_report(std::initializer_list<std::string_view> pieces, CodeLocation where);

// A pipe whose reader has gone then fails the write with EPIPE, which the
// write's check reports, instead of killing the process silently.
void ignore_sigpipe();

}  // namespace common
