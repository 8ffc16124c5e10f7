// SPDX-License-Identifier: ISC
// The argument word of exp and stackexp: the first run of characters with codes
// 33 to 255 on the command line, where the command line is the program's
// arguments joined by single spaces. Codes 0 to 32 separate words and there is
// no quoting.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace common {

constexpr bool is_word_character(char c) { return static_cast<unsigned char>(c) > 32; }

// The length of the run of word characters at the start of text. It looks at
// eight bytes at a time: a byte below 33 is one whose subtraction of 33
// borrows into its top bit while that bit was clear, and the lowest such byte
// is found exactly (a borrow only runs upward from it).
inline std::size_t word_length(std::string_view text) {
  constexpr std::uint64_t ones = 0x0101010101010101U;
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t bytes;
      std::memcpy(&bytes, text.data() + i, 8);
      const std::uint64_t separators = (bytes - 33 * ones) & ~bytes & (0x80 * ones);
      if (separators != 0) return i + static_cast<std::size_t>(std::countr_zero(separators)) / 8;
    }
  }
  while (i < text.size() && is_word_character(text[i])) ++i;
  return i;
}

// The same at the start of a C string, whose NUL ends the run. A word is
// most often short, and a short one ends within the first bytes, compared one
// at a time; a longer one is measured (strlen reads many bytes at once) and
// read on eight bytes at a time, as above.
inline std::size_t word_length(const char* text) {
  constexpr std::size_t one_at_a_time = 16;
  for (std::size_t i = 0; i < one_at_a_time; ++i)
    if (!is_word_character(text[i])) return i;
  return one_at_a_time + word_length(std::string_view(text + one_at_a_time));
}

// The arguments that follow the program's name, the one shape in which both
// cutters (this one and miniexp's) take the command line. A program run with
// no arguments at all, not even its name, has none.
inline std::span<char* const> arguments_of(int argc, char* const* argv) {
  return argc > 1 ? std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1)) : std::span<char* const>{};
}

// The joining spaces are separators themselves, so the word always lies within
// one argument and the line never has to be built. The byte behind the word
// is always a separator or a NUL, which a reader can take for its end, the
// empty word included. An argument is read up to its word's end, never
// measured whole first.
inline std::string_view argument_word(std::span<char* const> arguments) {
  for (const char* argument : arguments) {
    while (*argument != '\0' && !is_word_character(*argument)) ++argument;
    if (*argument != '\0') return {argument, word_length(argument)};
  }
  return "";
}

}  // namespace common
