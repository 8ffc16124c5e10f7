#include "miniexp/command_line.hpp"

#include <cstring>

namespace miniexp_core {
namespace {

// The word being cut. It is a view of its argument for as long as its bytes
// stand there in a row; a byte that stands nowhere (the quote mark of a \",
// a quoted space joining two arguments) moves it into storage.
struct Word {
  std::string& storage;
  const char* start = nullptr;  // while the word is a view
  std::size_t length = 0;
  bool begun = false;  // a word has begun, even if only with quoted blanks

  // Bytes that stand in an argument.
  void append(const char* bytes, std::size_t count) {
    if (!begun) {
      begun = true;
      start = bytes;
      length = count;
    } else if (start != nullptr && start + length == bytes) {
      length += count;
    } else {
      to_storage();
      storage.append(bytes, count);
    }
  }

  // A byte that stands nowhere in the arguments.
  void append(char c) {
    if (!begun) storage.clear();
    to_storage();
    begun = true;
    storage += c;
  }

  void to_storage() {
    if (start != nullptr) storage.assign(start, length);
    start = nullptr;
  }

  std::string_view view() const {
    if (!begun) return {};
    return start != nullptr ? std::string_view(start, length) : std::string_view(storage);
  }
};

}  // namespace

std::string_view first_word(std::span<const char* const> arguments, std::string& storage) {
  Word word{storage};
  bool quoting = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const char* a = arguments[i];
    for (;;) {
      // The run of ordinary word characters up to the next byte that means
      // something: a quote mark, a backslash, a blank while quoting is off, or
      // the argument's end.
      const std::size_t run = std::strcspn(a, quoting ? "\"\\" : "\"\\ \t");
      if (run != 0) word.append(a, run);
      a += run;

      const char c = *a;
      if (c == '\0') break;
      if (c == '\\' && a[1] == '"') {
        word.append('"');
        a += 2;
      } else if (c == '\\') {
        word.append(a++, 1);
      } else if (word.begun) {
        return word.view();  // a quote mark or a blank ends the word
      } else {
        if (c == '"') quoting = !quoting;
        ++a;
      }
    }
    // The space that joins this argument to the next one.
    if (i + 1 == arguments.size()) break;
    if (quoting) word.append(' ');
    else if (word.begun) return word.view();
  }
  return word.view();
}

}  // namespace miniexp_core
