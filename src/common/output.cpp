// SPDX-License-Identifier: ISC
#include "output.hpp"

#include <algorithm>
#include <cerrno>
#include <span>

namespace common {

namespace {

bool refused(std::intptr_t written) { return written == -EAGAIN || written == -EWOULDBLOCK; }

// After a write that a full non-blocking descriptor refused: waits for room
// and writes again, until a write is not refused. Returns that write's
// result, or the wait's failure as minus its error number. The back-off
// lives here, apart from the loop of write_all, so that a write that is
// never refused pays nothing for it.
[[gnu::noinline]] std::intptr_t write_once_taken(int fd, const sys::Piece* pieces, int count, WriteCall write,
                                                 WaitCall wait) {
  std::intptr_t written = 0;
  int delay_ms = 0;
  do {
    const int waited = wait(fd, delay_ms);
    if (waited < 0 && waited != -sys::interrupted) return waited;
    do {
      written = write(fd, pieces, count);
    } while (written == -sys::interrupted);
    delay_ms = delay_ms == 0 ? 1 : std::min(2 * delay_ms, max_back_off_ms);
  } while (refused(written));
  return written;
}

// A failure's code, reported first where report_at is a site.
int failed(int code, CodeLocation report_at, WriteCall write, WaitCall wait) {
  return report_at.address == no_report.address ? code : runtime_error(code, report_at, write, wait);
}

}  // namespace

// The listed pieces are at most max_pieces, as write_all's callers' lists
// are checked to when they are compiled. A pointer and a count, not a span,
// which riscv64's GCC built in memory at each call; and kept out of line,
// where a copy of it made for one count would make the programs larger.
[[gnu::noinline]] int write_listed(int fd, const std::string_view* pieces, std::size_t listed, WriteCall write,
                                   WaitCall wait, CodeLocation report_at) {
  sys::Piece vectors[max_pieces];
  int count = 0;
  std::size_t left = 0;  // the bytes not yet written
  for (std::string_view piece : std::span(pieces, listed)) {
    if (!piece.empty()) vectors[count++] = {piece.data(), piece.size()};
    left += piece.size();
  }

  sys::Piece* next = vectors;
  while (left > 0) {
    std::intptr_t written = write(fd, next, count);
    if (written == -sys::interrupted) continue;
    // Another process may have made a shared descriptor non-blocking: a
    // full one is no failure, the bytes go once it takes them.
    if (refused(written)) written = write_once_taken(fd, next, count, write, wait);
    if (written < 0) return failed(failure_code(-written), report_at, write, wait);
    if (written == 0) return failed(short_write_code, report_at, write, wait);
    // A write that took the rest ends the loop at once, as nearly every
    // write does; otherwise what was written is dropped: whole pieces, then
    // the front of the next one, which is left since bytes are.
    auto done = static_cast<std::size_t>(written);
    if (done >= left) return 0;
    left -= done;
    while (done >= next->size) {
      done -= next->size;
      ++next;
      --count;
    }
    next->data += done;
    next->size -= done;
  }
  return 0;
}

RuntimeErrorText runtime_error_text(int code, CodeLocation where) {
  RuntimeErrorText r{};
  auto put = [&r](std::string_view s) {
    for (char c : s) r.text[r.size++] = c;
  };
  auto put_hex4 = [&r](std::uint16_t v) {
    for (int shift = 12; shift >= 0; shift -= 4) r.text[r.size++] = "0123456789ABCDEF"[(v >> shift) & 0xF];
  };
  put("Runtime error ");
  r.text[r.size++] = static_cast<char>('0' + code / 100 % 10);
  r.text[r.size++] = static_cast<char>('0' + code / 10 % 10);
  r.text[r.size++] = static_cast<char>('0' + code % 10);
  put(" at ");
  put_hex4(static_cast<std::uint16_t>(where.address >> 16));
  put(":");
  put_hex4(static_cast<std::uint16_t>(where.address));
  put(".\r\n");
  return r;
}

// Kept out of line: inlined into the write that reports its own failure, it
// had the registers of the report saved and restored around every write,
// those that succeed too; out of line, a failed write reaches it by a call
// that only a failure makes.
[[gnu::noinline]] int runtime_error(int code, CodeLocation where, WriteCall write, WaitCall wait) {
  const RuntimeErrorText report = runtime_error_text(code, where);
  // Standard output comes first even after one of its writes failed: some
  // outputs refuse only a large write (a datagram socket with a small send
  // buffer) and still take the short report.
  if (write_all(1, {report.view()}, write, wait) != 0) write_all(2, {report.view()}, write, wait);
  return code;
}

}  // namespace common
