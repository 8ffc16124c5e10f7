// SPDX-License-Identifier: ISC
// The freestanding programs' memory routines and strlen against their plain
// twins. They are compiled here under names of their own (exptools_memcpy,
// ...), beside the C library's, which this process itself runs on.
#include <array>
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "../support/plain_twins.hpp"
#include "../support/renamed_memory_routines.hpp"

namespace {

// Room for every offset and size below, aligned as the routines' blocks are.
struct alignas(64) Buffer {
  std::array<unsigned char, 160> bytes;
  // Bytes that differ from their neighbours, some of them above 127.
  explicit Buffer(unsigned seed = 0) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + seed * 11 + 1);
  }
  unsigned char* at(std::size_t offset) { return bytes.data() + offset; }
};

constexpr std::size_t max_size = 48;

int sign(int n) { return (n > 0) - (n < 0); }

TEST(MemoryRoutines, StrlenAtEveryOffsetAndLength) {
  for (std::size_t offset = 0; offset < 16; ++offset) {
    for (std::size_t length = 0; length <= max_size; ++length) {
      Buffer b;
      for (unsigned char& c : b.bytes) c |= 0x80;  // no NUL but those placed here
      if (offset > 0) *b.at(offset - 1) = 0;       // one before the text must not count
      *b.at(offset + length) = 0;
      const char* text = reinterpret_cast<const char*>(b.at(offset));
      EXPECT_EQ(exptools_strlen(text), twins::strlen(text)) << "offset " << offset << ", length " << length;
    }
  }
}

TEST(MemoryRoutines, CopyAndSetChangeTheirBytesAndNoOthers) {
  for (std::size_t offset = 0; offset < 16; ++offset) {
    for (std::size_t size = 0; size <= max_size; ++size) {
      SCOPED_TRACE("offset " + std::to_string(offset) + ", size " + std::to_string(size));
      Buffer source(1);
      Buffer got;
      Buffer want;
      // The source's offset differs from the destination's.
      EXPECT_EQ(exptools_memcpy(got.at(offset), source.at(15 - offset), size), got.at(offset));
      twins::memcpy(want.at(offset), source.at(15 - offset), size);
      EXPECT_EQ(got.bytes, want.bytes) << "memcpy";

      EXPECT_EQ(exptools_memset(got.at(offset), 0x1A5, size), got.at(offset));
      twins::memset(want.at(offset), 0x1A5, size);
      EXPECT_EQ(got.bytes, want.bytes) << "memset";
    }
  }
}

TEST(MemoryRoutines, MoveWithinOneBufferEitherWay) {
  for (std::size_t from = 0; from < 16; ++from) {
    for (std::size_t to = 0; to < 16; ++to) {
      for (std::size_t size = 0; size <= max_size; ++size) {
        Buffer got;
        Buffer want;
        EXPECT_EQ(exptools_memmove(got.at(to), got.at(from), size), got.at(to));
        twins::memmove(want.at(to), want.at(from), size);
        EXPECT_EQ(got.bytes, want.bytes) << "from " << from << " to " << to << ", size " << size;
      }
    }
  }
}

TEST(MemoryRoutines, CompareFindsTheFirstDifferenceAsUnsignedBytes) {
  for (std::size_t offset = 0; offset < 16; ++offset) {
    for (std::size_t size = 0; size <= max_size; ++size) {
      // Equal, then a difference at each place, each way, across the sign bit.
      for (std::size_t at = 0; at <= size; ++at) {
        for (const auto& [x, y] : {std::pair{0x7F, 0x80}, std::pair{0x80, 0x7F}, std::pair{0x00, 0xFF}}) {
          Buffer a;
          Buffer b;
          if (at < size) {
            *a.at(offset + at) = static_cast<unsigned char>(x);
            *b.at(offset + at) = static_cast<unsigned char>(y);
            if (at + 1 < size) *a.at(offset + size - 1) ^= 0x55;  // a later difference must not count
          }
          EXPECT_EQ(sign(exptools_memcmp(a.at(offset), b.at(offset), size)),
                    twins::memcmp(a.at(offset), b.at(offset), size))
              << "offset " << offset << ", size " << size << ", difference at " << at;
        }
      }
    }
  }
}

}  // namespace
