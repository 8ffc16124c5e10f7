// SPDX-License-Identifier: ISC
// The memory routines of a program without the C library, for every processor
// but x86-64 (memory_routines.cpp): a word at a time wherever the bytes of
// both sides share their place in a word, and byte by byte around that. Only
// aligned words are read or written, which every processor allows, and only
// strlen depends on the byte order, which it asks for.
//
// Built with -ffreestanding, so that the compiler does not turn these very
// loops back into calls to themselves.
#include <bit>
#include <cstddef>
#include <cstdint>

namespace {

// A word that may alias any object, as the bytes it is read over may be of
// any type.
typedef std::uintptr_t __attribute__((__may_alias__)) Word;
constexpr std::size_t word_size = sizeof(Word);
constexpr Word ones = ~Word{0} / 0xFF;  // 0x01 in every byte
constexpr Word lows = ones * 0x7F;

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
bool same_place_in_a_word(const void* a, const void* b) { return (address(a) ^ address(b)) % word_size == 0; }

// How many of size bytes from p come before a word's boundary.
std::size_t bytes_before_a_word(const void* p, std::size_t size) {
  const std::size_t before = (word_size - address(p) % word_size) % word_size;
  return before < size ? before : size;
}

Word& word_at(unsigned char* p) { return *reinterpret_cast<Word*>(p); }
Word word_at(const unsigned char* p) { return *reinterpret_cast<const Word*>(p); }

// 0x80 in each byte of the word that is zero, and 0 in every other: the sum
// of a byte's low seven bits and 0x7F reaches its top bit unless they are all
// clear, and carries into no other byte.
Word zero_bytes(Word w) { return ~(((w & lows) + lows) | w | lows); }

// The place in memory of the first byte that zero_bytes marked (marks != 0).
std::size_t first_marked(Word marks) {
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  else
    return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
}

// -1, 0 or 1, as the first of size bytes that differs is less or greater.
int compare_bytes(const unsigned char* x, const unsigned char* y, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

}  // namespace

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t size) {
  auto* d = static_cast<unsigned char*>(destination);
  const auto* s = static_cast<const unsigned char*>(source);
  if (same_place_in_a_word(d, s)) {
    for (std::size_t before = bytes_before_a_word(d, size); before > 0; --before, --size) *d++ = *s++;
    for (; size >= word_size; size -= word_size, d += word_size, s += word_size) word_at(d) = word_at(s);
  }
  for (; size > 0; --size) *d++ = *s++;
  return destination;
}

// Forward where the destination lies below the source or clear of it, which
// memcpy's order of words and bytes allows; from the end, in the same way,
// where it lies above within the source.
void* memmove(void* destination, const void* source, std::size_t size) {
  auto* d = static_cast<unsigned char*>(destination);
  const auto* s = static_cast<const unsigned char*>(source);
  if (d <= s || d >= s + size) return memcpy(destination, source, size);
  d += size;
  s += size;
  if (same_place_in_a_word(d, s)) {
    for (std::size_t after = address(d) % word_size; after > 0 && size > 0; --after, --size) *--d = *--s;
    for (; size >= word_size; size -= word_size) {
      d -= word_size;
      s -= word_size;
      word_at(d) = word_at(s);
    }
  }
  for (; size > 0; --size) *--d = *--s;
  return destination;
}

void* memset(void* destination, int byte, std::size_t size) {
  auto* d = static_cast<unsigned char*>(destination);
  const auto b = static_cast<unsigned char>(byte);
  for (std::size_t before = bytes_before_a_word(d, size); before > 0; --before, --size) *d++ = b;
  for (const Word all = ones * b; size >= word_size; size -= word_size, d += word_size) word_at(d) = all;
  for (; size > 0; --size) *d++ = b;
  return destination;
}

// Equal words are passed over whole; the bytes of the first word that differs
// are compared one by one, which gives their order whatever the byte order.
int memcmp(const void* a, const void* b, std::size_t size) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  if (same_place_in_a_word(x, y)) {
    const std::size_t before = bytes_before_a_word(x, size);
    if (const int order = compare_bytes(x, y, before); order != 0) return order;
    x += before;
    y += before;
    size -= before;
    while (size >= word_size && word_at(x) == word_at(y)) {
      x += word_size;
      y += word_size;
      size -= word_size;
    }
  }
  return compare_bytes(x, y, size);
}

// The text's words, from the one it starts in. An aligned load never reaches
// into a page that the text does not; the bytes before the text in the first
// word are made nonzero.
std::size_t strlen(const char* text) {
  const std::size_t offset = address(text) % word_size;
  const auto* word = reinterpret_cast<const unsigned char*>(text - offset);
  Word before = 0;  // the bits of the bytes before the text
  if (offset != 0) {
    if constexpr (std::endian::native == std::endian::little)
      before = ~Word{0} >> (8 * (word_size - offset));
    else
      before = ~Word{0} << (8 * (word_size - offset));
  }
  Word marks = zero_bytes(word_at(word) | before);
  while (marks == 0) marks = zero_bytes(word_at(word += word_size));
  return address(word) + first_marked(marks) - address(text);
}

}  // extern "C"
