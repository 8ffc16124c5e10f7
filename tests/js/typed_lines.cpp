// SPDX-License-Identifier: ISC
// The lines that the page's box can hold, from end-to-end tables, for the
// page's test (check_page.mjs): each row of no argument or one, in no
// surroundings of its own, whose argument is UTF-8 with no NUL and no line
// end (a text box drops those), one line each, "FILE:LINE<tab>HEX", the
// argument's bytes in hex ("" for a row of no argument).
//
//   typed_lines CASES...
#include <cstdio>
#include <string>
#include <string_view>

#include "../support/case_file.hpp"

namespace {

// The bytes of the sequence that lead starts, or 0 where no well-formed
// sequence starts so (a continuation byte, C0, C1, F5 and above).
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead < 0xF5 ? 4 : 0;
}

// Whether text is well-formed UTF-8: the shortest form of each code point,
// none a surrogate or above U+10FFFF, which a browser's text could not hold.
bool is_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = sequence_length(lead);
    if (length == 0 || i + length > text.size()) return false;
    unsigned point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = point << 6 | (next & 0x3F);
    }
    constexpr unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < least[length] || (point >= 0xD800 && point < 0xE000) || point > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: typed_lines CASES...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const cases::CaseFile file = cases::read_case_file(argv[i]);
    if (!file.error.empty()) {
      std::fprintf(stderr, "%s\n", file.error.c_str());
      return 1;
    }
    for (const cases::Row& row : file.rows) {
      const cases::Fields arguments = row.fields(0);
      if (arguments.size() > 1 || !row.fields(4).empty()) continue;
      const std::string line = arguments.empty() ? "" : arguments[0];
      if (line.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos || !is_utf8(line)) continue;
      std::string hex;
      for (const char c : line) {
        constexpr char digits[] = "0123456789abcdef";
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
      }
      std::printf("%s\t%s\n", row.at().c_str(), hex.c_str());
    }
  }
  return 0;
}
