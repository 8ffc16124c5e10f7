#include "output.hpp"

#include <sys/uio.h>

#include <cerrno>
#include <csignal>

namespace common {

int write_all(int fd, std::initializer_list<std::string_view> pieces) {
  iovec vectors[max_pieces];
  if (pieces.size() > max_pieces) return EINVAL;
  int count = 0;
  std::size_t total = 0;
  for (std::string_view piece : pieces) {
    if (piece.empty()) continue;
    vectors[count++] = {const_cast<char*>(piece.data()), piece.size()};
    total += piece.size();
  }
  if (total == 0) return 0;
  const ssize_t written = writev(fd, vectors, count);
  if (written < 0) return errno;
  return static_cast<std::size_t>(written) == total ? 0 : short_write_code;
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
  put_hex4(where.segment);
  put(":");
  put_hex4(where.offset);
  put(".\r\n");
  return r;
}

int runtime_error(int code, CodeLocation where) {
  write_all(1, {runtime_error_text(code, where).view()});
  return code;
}

int write_or_report(std::initializer_list<std::string_view> pieces, CodeLocation where) {
  const int code = write_all(1, pieces);
  return code == 0 ? 0 : runtime_error(code, where);
}

void ignore_sigpipe() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace common
