// SPDX-License-Identifier: ISC
#include "miniexp/command_line.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace miniexp_core {
namespace {

// What a byte of the command line is to the cutter.
enum class Kind : std::uint8_t {
  ordinary,   // belongs to the word
  blank,      // separates words
  quote,      // ends the word, and switches quoting
  backslash,  // with a quote mark behind it, a quote mark of the word
  end,        // the NUL behind an argument
};

// The kinds of the 256 bytes, with quoting off and on: a quoted blank
// belongs to the word.
using Kinds = std::array<Kind, 256>;
constexpr Kinds kinds_for(bool quoting) {
  Kinds kinds{};
  kinds['\0'] = Kind::end;
  kinds['"'] = Kind::quote;
  kinds['\\'] = Kind::backslash;
  if (!quoting) kinds[' '] = kinds['\t'] = Kind::blank;
  return kinds;
}
constexpr Kinds unquoted = kinds_for(false);
constexpr Kinds quoted = kinds_for(true);

Kind kind_of(const Kinds& kinds, char c) { return kinds[static_cast<unsigned char>(c)]; }

// The first byte from p on that is not of the kind.
char* skip(const Kinds& kinds, char* p, Kind kind) {
  while (kind_of(kinds, *p) == kind) ++p;
  return p;
}

// The arguments, read one after another.
struct Line {
  char* const* next;  // the argument after the one being read; null after the last

  // The NUL at p ends the argument being read. Where another argument
  // follows on directly, the NUL becomes the space that joins them, and the
  // reading goes on over it.
  bool join_next(char* p) {
    if (*next != p + 1) [[unlikely]]
      return false;
    ++next;
    *p = ' ';
    return true;
  }
};

// The line is read a block at a time, where it holds long runs of ordinary
// bytes. A block is aligned: its load never reaches into a page that the line
// does not, but it may read bytes before the word and past the NUL that ends
// the line. The functions that read blocks are therefore not instrumented by
// the address sanitizer, which would count those bytes as read.
//
// candidates() gives one bit for each byte of a block that is no ordinary
// byte of a word: a NUL, a quote mark, a backslash and, with quoting off, a
// blank. The bit of byte i is bit i. The readers look at each candidate
// again, so a backslash that they would read as an ordinary byte may be left
// out.
#if defined(__SSE2__)
constexpr std::size_t block_size = 16;
using Mask = unsigned;  // the candidates of a block, a bit for each byte

template <bool quoting>
[[gnu::no_sanitize_address, gnu::always_inline]] inline Mask candidates(const char* block) {
  const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
  const auto equal = [bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  __m128i found = _mm_or_si128(_mm_or_si128(equal('\0'), equal('"')), equal('\\'));
  if (!quoting) found = _mm_or_si128(found, _mm_or_si128(equal(' '), equal('\t')));
  return static_cast<unsigned>(_mm_movemask_epi8(found));
}

Mask lowest_candidate(Mask found) { return static_cast<Mask>(std::countr_zero(found)); }

// The block at read, written to write, behind it and anywhere in a block.
void copy_block(char* write, const char* read) { std::memmove(write, read, block_size); }
#else
// Elsewhere a block is a word of eight bytes. A byte's test for a candidate
// byte c is an addition that carries into no other byte: the sum of the XOR
// of its low seven bits with c's and 0x7F reaches the byte's top bit unless
// they are c's. The candidates' bytes are all below 0x80, so a byte with its
// top bit set is none of them. Each byte's test is its own, so the marks are
// exact and hold in either byte order. With quoting off, a backslash with no
// quote mark behind it in the block is left out, which spares a line of
// backslashes a look at each; under quoting the test would cost more on the
// lines of short joined arguments than it saves there.
constexpr std::size_t block_size = 8;
using Mask = std::uintptr_t;  // a register's width: no widening before it indexes

using Word = std::uint64_t;
typedef Word __attribute__((__may_alias__)) AliasingWord;  // read over the line's chars
constexpr Word ones = ~Word{0} / 0xFF;                     // 0x01 in every byte
constexpr Word lows = ones * 0x7F;
constexpr Word highs = ones * 0x80;
constexpr bool little_endian = std::endian::native == std::endian::little;
// The top bit of the byte last in memory.
constexpr Word last_high = little_endian ? Word{0x80} << 56 : Word{0x80};

// Each byte's mark moved from the next byte in memory to this one.
Word from_next_byte(Word marks) { return little_endian ? marks >> 8 : marks << 8; }

// The top bit of each byte's mark moved to bit i for the byte at place i in
// memory. No two of the product's terms share a bit, so nothing carries into
// the top byte, which holds the bits. The factor is hidden from the compiler,
// which would otherwise spend three shifted additions on the one
// multiplication.
Mask bit_per_byte(Word marks) {
  Word factor = little_endian ? 0x0002040810204081 : 0x8040201008040201;
  asm("" : "+r"(factor));
  if constexpr (little_endian)
    return static_cast<Mask>((marks * factor) >> 56);
  else
    return static_cast<Mask>(((marks >> 7) * factor) >> 56);
}

template <bool quoting>
[[gnu::no_sanitize_address, gnu::always_inline]] inline Mask candidates(const char* block) {
  const Word bytes = *reinterpret_cast<const AliasingWord*>(block);
  const Word low_bits = bytes & lows;
  const Word below_0x80 = highs & ~bytes;
  // The top bit of each byte is clear where the byte's low seven bits are c's.
  const auto misses = [low_bits](char c) { return (low_bits ^ (ones * static_cast<unsigned char>(c))) + lows; };
  Word missed = misses('\0') & misses('"');
  if (quoting) {
    missed &= misses('\\');
  } else {
    const Word quote_behind =
        from_next_byte(below_0x80 & ~misses('"')) | last_high;  // the last byte's is in the next block
    missed &= (misses('\\') | ~quote_behind) & misses(' ') & misses('\t');
  }
  return bit_per_byte(below_0x80 & ~missed);
}

// The place in the block of the lowest candidate (found != 0), from a table
// of the 256 masks of a block: one load, where counting trailing zeros takes
// two instructions on AArch64 and a call into libgcc on RISC-V without its
// bit-manipulation extension.
constexpr auto lowest_of = [] {
  std::array<std::uint8_t, 256> lowest{};
  for (unsigned found = 1; found < 256; ++found) lowest[found] = static_cast<std::uint8_t>(std::countr_zero(found));
  return lowest;
}();
Mask lowest_candidate(Mask found) { return lowest_of[found]; }

// The block at read, written to write, behind it and anywhere in a block: a
// byte at a time from the word, which the compiler merges into one store
// where the processor stores a word anywhere, and which costs less than the
// call to memmove that it makes where the processor does not (RISC-V).
[[gnu::no_sanitize_address]] void copy_block(char* write, const char* read) {
  const Word bytes = *reinterpret_cast<const AliasingWord*>(read);
  for (std::size_t i = 0; i < block_size; ++i)
    write[i] = static_cast<char>(bytes >> (little_endian ? 8 * i : 8 * (block_size - 1 - i)));
}
#endif

char* block_of(char* p) { return p - reinterpret_cast<std::uintptr_t>(p) % block_size; }

// The word up to its end, or up to the first \" in it, while it stands where
// it is read, which needs no copying. Only the candidates in a block are
// looked at, each in turn. Under quoting, the NUL that joins the next
// argument does not end the word, and a backslash that no quote mark follows
// never does.
template <bool quoting>
[[gnu::no_sanitize_address]] char* scan_in_place(Line& line, char* p) {
  const auto ends_scan = [&line](char* q) {
    if (*q == '\0') return !(quoting && line.join_next(q));
    if (*q == '\\') return q[1] == '"';
    return true;  // a quote mark, or a blank with quoting off
  };
  char* block = block_of(p);
  Mask found = candidates<quoting>(block) & (~Mask{0} << (p - block));
  for (;;) {
    for (; found != 0; found &= found - 1) {
      char* const candidate = block + lowest_candidate(found);
      if (ends_scan(candidate)) return candidate;
    }
    block += block_size;
    found = candidates<quoting>(block);
  }
}

// The rest of a word that a \" has moved: each byte is written behind the
// place it is read from. Blocks without a candidate are copied whole, and the
// others read byte by byte; where such blocks come one after another, for
// longer each time, up to 64 bytes, before a block is tried again. Returns
// where the word ends.
template <bool quoting>
[[gnu::no_sanitize_address]] char* copy_moved(Line& line, char* read, char* write) {
  const Kinds& kinds = quoting ? quoted : unquoted;
  std::uintptr_t byte_by_byte = block_size;  // a power of two
  for (;;) {
    do {
      const char c = *read;
      const Kind kind = kind_of(kinds, c);
      if (kind == Kind::ordinary) [[likely]] {
        *write++ = c;
        ++read;
      } else if (kind == Kind::backslash) {
        if (read[1] == '"') ++read;
        *write++ = *read++;
      } else if (kind != Kind::end || !line.join_next(read)) {
        return write;  // a joining space is read next
      }
    } while ((reinterpret_cast<std::uintptr_t>(read) & (byte_by_byte - 1)) != 0);
    if (candidates<quoting>(read) != 0) {
      byte_by_byte = byte_by_byte < 64 ? byte_by_byte * 2 : 64;
      continue;
    }
    byte_by_byte = block_size;
    do {
      copy_block(write, read);
      read += block_size;
      write += block_size;
    } while (candidates<quoting>(read) == 0);
  }
}

// The word that begins at read, written over the bytes it is read from. It
// ends at a blank, a quote mark or the line's end.
template <bool quoting>
std::string_view cut_word(Line& line, char* read) {
  char* const start = read;
  read = scan_in_place<quoting>(line, read);
  if (*read != '\\') return {start, static_cast<std::size_t>(read - start)};
  *read = '"';  // the \" becomes its quote mark, and the rest moves up behind it
  char* const end = copy_moved<quoting>(line, read + 2, read + 1);
  return {start, static_cast<std::size_t>(end - start)};
}

}  // namespace

std::string_view first_word(std::span<char* const> arguments) {
  if (arguments.empty()) return {};
  Line line{arguments.data() + 1};
  char* read = arguments[0];
  const Kinds* kinds = &unquoted;

  // Up to the byte that begins the word: separators, and the quote marks
  // that switch quoting on and off around nothing.
  for (;;) {
    read = skip(*kinds, read, Kind::blank);
    const Kind kind = kind_of(*kinds, *read);
    if (kind == Kind::ordinary || kind == Kind::backslash) break;
    if (kind == Kind::quote) {
      kinds = kinds == &unquoted ? &quoted : &unquoted;
      ++read;
    } else if (!line.join_next(read)) {
      return {};  // the end of the line, and no word
    }
    // A joining space is read next: a blank, or the word's first byte while quoting.
  }
  return kinds == &quoted ? cut_word<true>(line, read) : cut_word<false>(line, read);
}

}  // namespace miniexp_core
