// SPDX-License-Identifier: ISC
// The memory routines that a compiler may emit calls to even where the code
// never names them (block copies, zeroed structures), and strlen, which
// std::string_view calls to measure an argument. The C library has them; a
// program without it must bring its own.
//
// Built with -ffreestanding, so that the compiler does not turn these very
// loops back into calls to themselves.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t size) {
  auto* d = static_cast<unsigned char*>(destination);
  const auto* s = static_cast<const unsigned char*>(source);
  asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(size) : : "memory");
  return destination;
}

void* memmove(void* destination, const void* source, std::size_t size) {
  auto* d = static_cast<unsigned char*>(destination);
  const auto* s = static_cast<const unsigned char*>(source);
  if (d <= s || d >= s + size) return memcpy(destination, source, size);
  while (size-- > 0) d[size] = s[size];  // from the end, where they overlap
  return destination;
}

void* memset(void* destination, int byte, std::size_t size) {
  auto* d = static_cast<unsigned char*>(destination);
  asm volatile("rep stosb" : "+D"(d), "+c"(size) : "a"(byte) : "memory");
  return destination;
}

int memcmp(const void* a, const void* b, std::size_t size) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (std::size_t i = 0; i < size; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

// Sixteen bytes at a time. The loads are aligned, so none crosses into a page
// that the string does not reach; the bytes before the string in the first
// load are masked off.
std::size_t strlen(const char* text) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  const auto* block = reinterpret_cast<const __m128i*>(address & ~std::uintptr_t{15});
  const __m128i zero = _mm_setzero_si128();
  unsigned nuls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(block), zero)));
  nuls &= ~0U << (address & 15);
  while (nuls == 0) nuls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(++block), zero)));
  return reinterpret_cast<std::uintptr_t>(block) + static_cast<unsigned>(__builtin_ctz(nuls)) - address;
}

}  // extern "C"
