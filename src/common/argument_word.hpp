// The argument word of exp and stackexp: the first run of characters with codes
// 33 to 255 on the command line, where the command line is the program's
// arguments joined by single spaces. Codes 0 to 32 separate words and there is
// no quoting.
#pragma once

#include <string_view>

namespace common {

constexpr bool is_word_character(char c) { return static_cast<unsigned char>(c) > 32; }

// The joining spaces are separators themselves, so the word always lies within
// one argument and the line never has to be built.
inline std::string_view argument_word(int argc, char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::size_t start = 0;
    while (start < argument.size() && !is_word_character(argument[start])) ++start;
    if (start == argument.size()) continue;
    std::size_t end = start;
    while (end < argument.size() && is_word_character(argument[end])) ++end;
    return argument.substr(start, end - start);
  }
  return {};
}

}  // namespace common
