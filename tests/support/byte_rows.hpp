// SPDX-License-Identifier: ISC
// What the byte tables of the three cores (tests/unit/*_bytes.cases) share:
// the places a row's byte b is read in, one a column, with the digit 2 after
// it, each under its column's title in the tables' header, and the name of a
// row, its byte.
#pragma once

#include <string>

#include "case_file.hpp"

namespace cases {

struct BytePlace {
  std::string title;   // as the tables' header writes the column
  std::string before;  // what stands before b
  std::string text(const std::string& b) const { return before + b + "2"; }
};

inline const BytePlace byte_places[] = {{"b \"2\"", ""}, {"\"8\" b \"2\"", "8"}, {"\"8*\" b \"2\"", "8*"}};

// A byte row's name: its byte in hexadecimal, as the table escapes it (x2A).
inline std::string byte_row_name(const Row& row) {
  const std::string b = row.joined(0);
  if (b.size() != 1) return row.name;
  const auto value = static_cast<unsigned char>(b[0]);
  return std::string("x") + "0123456789ABCDEF"[value >> 4] + "0123456789ABCDEF"[value & 0xF];
}

}  // namespace cases
