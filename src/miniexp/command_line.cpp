#include "miniexp/command_line.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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
  char* const* next;  // the argument after the one being read
  char* const* end;

  // The NUL at p ends the argument being read. Where another argument
  // follows on directly, the NUL becomes the space that joins them, and the
  // reading goes on over it.
  bool join_next(char* p) {
    if (next == end || *next != p + 1) return false;
    ++next;
    *p = ' ';
    return true;
  }
};

// Eight bytes at a time: a top bit set at each byte that may end a run of
// ordinary bytes. Every such byte is marked; the lowest mark is exact and
// those above it may be false: a byte whose subtraction borrows into its top
// bit while that bit was clear is one below the subtrahend, and a borrow only
// runs upward from it. The candidates are the NUL, the quote mark and the
// backslash, and with quoting off the blanks.
constexpr std::uint64_t ones = 0x0101010101010101U;
constexpr std::uint64_t below(std::uint64_t bytes, unsigned n) { return (bytes - n * ones) & ~bytes; }
constexpr std::uint64_t equal(std::uint64_t bytes, unsigned char c) { return below(bytes ^ (c * ones), 1); }
template <bool quoting>
constexpr std::uint64_t candidates(std::uint64_t bytes) {
  std::uint64_t found = below(bytes, 1) | equal(bytes, '\\');
  if (quoting) {
    found |= equal(bytes, '"');
  } else {
    found |= equal(bytes | 0x02 * ones, '"') | equal(bytes, '\t');  // '"' and ' ' differ in one bit
  }
  return found & (0x80 * ones);
}

// A block of eight bytes, from an aligned address. An aligned load never
// reaches into a page that the line does not, but it may read before the
// word and past the NUL that ends the line, within its block: bytes that the
// sanitizer must not count as read, here and where this is inlined.
[[gnu::no_sanitize_address]] std::uint64_t load_block(const char* block) {
  std::uint64_t bytes;
  std::memcpy(&bytes, block, 8);
  return bytes;
}

// The word up to its end, or up to the first \" in it, while it stands where
// it is read, which needs no copying. The line is read in aligned blocks, and
// only the candidates in a block are looked at, each in turn. Under quoting,
// the NUL that joins the next argument does not end the word, and neither
// does a backslash that no quote mark follows.
template <bool quoting>
[[gnu::no_sanitize_address]] char* scan_in_place(Line& line, char* p) {
  const Kinds& kinds = quoting ? quoted : unquoted;
  const auto ends_scan = [&](char* q) {
    switch (kind_of(kinds, *q)) {
      case Kind::ordinary:
        return false;
      case Kind::backslash:
        return q[1] == '"';
      case Kind::end:
        return !(quoting && line.join_next(q));
      default:
        return true;
    }
  };
  if constexpr (std::endian::native != std::endian::little) {
    while (!ends_scan(p)) ++p;
    return p;
  } else {
    const auto offset = reinterpret_cast<std::uintptr_t>(p) % 8;
    char* block = p - offset;
    std::uint64_t found = candidates<quoting>(load_block(block)) & (~std::uint64_t{0} << (8 * offset));
    for (;;) {
      for (; found != 0; found &= found - 1) {
        char* const candidate = block + std::countr_zero(found) / 8;
        if (ends_scan(candidate)) return candidate;
      }
      block += 8;
      found = candidates<quoting>(load_block(block));
    }
  }
}

// The rest of a word that a \" has moved: each byte is written behind the
// place it is read from. Aligned blocks without a candidate are copied whole,
// and the others are read byte by byte; where such blocks come one after
// another, for longer each time, up to 64 bytes, before a block is tried
// again.
template <bool quoting>
[[gnu::no_sanitize_address]] char* copy_moved(Line& line, char* read, char* write) {
  const Kinds& kinds = quoting ? quoted : unquoted;
  std::uintptr_t byte_by_byte = 8;  // a power of two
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
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t bytes = load_block(read);
      if (candidates<quoting>(bytes) != 0) {
        byte_by_byte = byte_by_byte < 64 ? byte_by_byte * 2 : 64;
        continue;
      }
      byte_by_byte = 8;
      do {
        std::memcpy(write, &bytes, 8);
        read += 8;
        write += 8;
        bytes = load_block(read);
      } while (candidates<quoting>(bytes) == 0);
    }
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
  Line line{arguments.data() + 1, arguments.data() + arguments.size()};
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
