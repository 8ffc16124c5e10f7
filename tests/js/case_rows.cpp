// SPDX-License-Identifier: ISC
// The rows of end-to-end tables as JSON, one row a line, for the tests of
// the JavaScript package and the page, which read them so through the one
// case reader (exptools.test.mjs, check_page.mjs):
//
//   {"at":"FILE:LINE","words":["HEX",...],"status":"0","stdout":"HEX","stderr":"HEX","surroundings":N}
//
// each byte string in hex: the row's arguments, its expected exit status as
// the table writes it (an error's name as this machine numbers it), its
// expected outputs, and how many words of surroundings it sets.
//
//   case_rows CASES...
#include <cstdio>
#include <string>
#include <string_view>

#include "../support/case_file.hpp"

namespace {

std::string hex(std::string_view bytes) {
  constexpr char digits[] = "0123456789abcdef";
  std::string text = "\"";
  for (const char c : bytes) {
    text += digits[static_cast<unsigned char>(c) >> 4];
    text += digits[static_cast<unsigned char>(c) & 15];
  }
  return text + '"';
}

// A string as JSON writes it, for the row's place, which is a path.
std::string quoted(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json + '"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: case_rows CASES...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const cases::CaseFile file = cases::read_case_file(argv[i]);
    if (!file.error.empty()) {
      std::fprintf(stderr, "%s\n", file.error.c_str());
      return 1;
    }
    for (const cases::Row& row : file.rows) {
      std::string words;
      for (const std::string& word : row.fields(0)) words += (words.empty() ? "" : ",") + hex(word);
      std::printf("{\"at\":%s,\"words\":[%s],\"status\":%s,\"stdout\":%s,\"stderr\":%s,\"surroundings\":%zu}\n",
                  quoted(row.at()).c_str(), words.c_str(), quoted(row.joined(1)).c_str(), hex(row.joined(2)).c_str(),
                  hex(row.joined(3)).c_str(), row.fields(4).size());
    }
  }
  return 0;
}
