// The miniexp cutter and core on arbitrary bytes: the bytes are a command line
// whose arguments are separated by NUL bytes, as argv hands them over, and
// the core also reads the bytes as a word of their own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "miniexp/command_line.hpp"
#include "miniexp/miniexp.hpp"

namespace {

void check(std::string_view word) {
  const miniexp_core::Result r = miniexp_core::evaluate(word);
  if (r.outcome == miniexp_core::Outcome::zero_divisor && word.find('/') == std::string_view::npos) std::abort();
  if (r.outcome == miniexp_core::Outcome::too_deep &&
      std::count(word.begin(), word.end(), '(') <= miniexp_core::max_open_groups)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The cutter writes the word over the line, so it gets a copy of its own.
  std::string line = bytes;
  std::vector<char*> arguments;
  for (std::size_t start = 0; start <= line.size();) {
    arguments.push_back(line.data() + start);
    const std::size_t nul = line.find('\0', start);
    if (nul == std::string::npos) break;
    start = nul + 1;
  }
  const std::size_t count = arguments.size();
  arguments.push_back(nullptr);
  const std::string_view word = miniexp_core::first_word(std::span(arguments.data(), count));
  // The word is made of the line's bytes, less quote marks: never longer.
  if (word.size() > bytes.size()) std::abort();
  check(word);
  check(bytes);
  return 0;
}
