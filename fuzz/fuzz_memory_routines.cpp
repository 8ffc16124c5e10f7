// SPDX-License-Identifier: ISC
// The freestanding programs' memory routines and strlen against their plain
// twins, on bytes, offsets and sizes that the fuzzer chooses. The routines
// are compiled under names of their own (exptools_memcpy, ...), beside the C
// library's, which the fuzzer itself runs on; any difference aborts.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../tests/support/plain_twins.hpp"
#include "../tests/support/renamed_memory_routines.hpp"

namespace {

constexpr std::size_t capacity = 512;
using Bytes = std::array<unsigned char, capacity>;

// Two buffers of the fuzzer's bytes, aligned as the routines' blocks are: one
// for the routine and one for its twin.
struct alignas(64) Pair {
  Bytes got;
  Bytes want;
};

int sign(int n) { return (n > 0) - (n < 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int routine = in.ConsumeIntegralInRange(0, 4);
  const std::size_t to = in.ConsumeIntegralInRange<std::size_t>(0, 63);
  const std::size_t from = in.ConsumeIntegralInRange<std::size_t>(0, 63);
  const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, capacity - 64);
  const int byte = in.ConsumeIntegral<int>();
  Pair p;
  Bytes source;
  p.got.fill(0xEE);
  source.fill(0xEE);
  in.ConsumeData(p.got.data(), capacity);
  in.ConsumeData(source.data(), capacity);
  p.got.back() = 0;  // a text for strlen ends within the buffer
  p.want = p.got;

  switch (routine) {
    case 0:
      if (exptools_memcpy(&p.got[to], &source[from], n) != &p.got[to]) std::abort();
      twins::memcpy(&p.want[to], &source[from], n);
      break;
    case 1:  // within one buffer, overlapping either way
      if (exptools_memmove(&p.got[to], &p.got[from], n) != &p.got[to]) std::abort();
      twins::memmove(&p.want[to], &p.want[from], n);
      break;
    case 2:
      if (exptools_memset(&p.got[to], byte, n) != &p.got[to]) std::abort();
      twins::memset(&p.want[to], byte, n);
      break;
    case 3:
      if (sign(exptools_memcmp(&p.got[to], &source[from], n)) != twins::memcmp(&p.got[to], &source[from], n))
        std::abort();
      break;
    case 4: {
      const char* text = reinterpret_cast<const char*>(&p.got[to]);
      if (exptools_strlen(text) != twins::strlen(text)) std::abort();
      break;
    }
  }
  if (p.got != p.want) std::abort();
  return 0;
}
