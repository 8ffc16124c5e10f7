#include "miniexp/command_line.hpp"

#include <array>
#include <cstdint>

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

// The NUL at p ends argument i. Where another argument follows on directly,
// the NUL becomes the space that joins them, and the reading goes on over it.
bool join_next(std::span<char* const> arguments, std::size_t& i, char* p) {
  if (i + 1 >= arguments.size() || arguments[i + 1] != p + 1) return false;
  ++i;
  *p = ' ';
  return true;
}

}  // namespace

std::string_view first_word(std::span<char* const> arguments) {
  if (arguments.empty()) return {};
  std::size_t i = 0;  // the argument being read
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
    } else if (!join_next(arguments, i, read)) {
      return {};  // the end of the line, and no word
    }
    // A joining space is read next: a blank, or the word's first byte while quoting.
  }

  // The word, written over the bytes it is read from, a run of ordinary
  // bytes at a time. Until a \" has moved it, the word stands where it is
  // read, and a run needs no copying.
  char* const start = read;
  char* write = read;
  for (;;) {
    if (write == read) {
      write = read = skip(*kinds, read, Kind::ordinary);
    } else {
      while (kind_of(*kinds, *read) == Kind::ordinary) *write++ = *read++;
    }
    switch (kind_of(*kinds, *read)) {
      case Kind::backslash:
        if (read[1] == '"') ++read;
        *write++ = *read++;
        break;
      case Kind::end:
        if (join_next(arguments, i, read)) break;
        [[fallthrough]];
      default:  // a blank or a quote mark ends the word, as the line's end does
        return {start, static_cast<std::size_t>(write - start)};
    }
  }
}

}  // namespace miniexp_core
