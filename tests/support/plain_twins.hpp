// SPDX-License-Identifier: ISC
// Plain twins of the routines that are written for speed: each does the same
// job one byte at a time, straight from the rules, sharing no code with the
// routine it checks. The tests and fuzz targets compare each pair.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace twins {

// miniexp's first word of a command line that is the arguments joined by
// single spaces: blanks separate words, a quote mark ends the word being
// built and switches quoting, under which blanks belong to the word, and \"
// is a quote mark of the word.
inline std::string first_word(const std::vector<std::string>& arguments) {
  std::string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) line += (i == 0 ? "" : " ") + arguments[i];
  std::string word;
  bool quoting = false;
  bool in_word = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
      word += '"';
      in_word = true;
      ++i;
    } else if (c == '"') {
      if (in_word) break;
      quoting = !quoting;
    } else if (!quoting && (c == ' ' || c == '\t')) {
      if (in_word) break;
    } else {
      word += c;
      in_word = true;
    }
  }
  return word;
}

inline std::size_t strlen(const char* text) {
  std::size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

inline void* memcpy(void* destination, const void* source, std::size_t size) {
  auto* d = static_cast<unsigned char*>(destination);
  const auto* s = static_cast<const unsigned char*>(source);
  for (std::size_t i = 0; i < size; ++i) d[i] = s[i];
  return destination;
}

// Through a copy of its own, so that an overlap cannot matter.
inline void* memmove(void* destination, const void* source, std::size_t size) {
  const auto* s = static_cast<const unsigned char*>(source);
  const std::vector<unsigned char> copy(s, s + size);
  auto* d = static_cast<unsigned char*>(destination);
  for (std::size_t i = 0; i < size; ++i) d[i] = copy[i];
  return destination;
}

inline void* memset(void* destination, int byte, std::size_t size) {
  auto* d = static_cast<unsigned char*>(destination);
  for (std::size_t i = 0; i < size; ++i) d[i] = static_cast<unsigned char>(byte);
  return destination;
}

// Only the sign of the result is the routine's promise.
inline int memcmp(const void* a, const void* b, std::size_t size) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (std::size_t i = 0; i < size; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

}  // namespace twins
