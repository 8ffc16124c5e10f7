// SPDX-License-Identifier: ISC
// Decimal output: a Value as its digits, a '-' in front when negative, with no
// padding and no line end.
#pragma once

#include <cstddef>
#include <string_view>

#include "value.hpp"

namespace common {

struct Decimal {
  char text[11];  // "-2147483648" is the longest
  std::size_t size;
  std::string_view view() const { return {text, size}; }
};

constexpr Decimal decimal(Value v) {
  char reversed[10] = {};
  std::size_t count = 0;
  // The magnitude in uint32_t, so that -2147483648 needs no special case.
  std::uint32_t magnitude = v < 0 ? 0U - bits(v) : bits(v);
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);

  Decimal d{};
  if (v < 0) d.text[d.size++] = '-';
  while (count > 0) d.text[d.size++] = reversed[--count];
  return d;
}

}  // namespace common
