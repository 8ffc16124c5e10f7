// SPDX-License-Identifier: ISC
// The miniexp cutter and core on arbitrary bytes. The first byte chooses
// where in a block the command line starts; the rest is the command line,
// whose arguments are separated by NUL bytes, as argv hands them over. The
// cutter's word must be the one its plain twin cuts, and the core also reads
// the bytes as a word of their own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/support/laid_out_arguments.hpp"
#include "../tests/support/plain_twins.hpp"
#include "finding.hpp"
#include "miniexp/command_line.hpp"
#include "miniexp/miniexp.hpp"
#include "outcomes.hpp"

namespace {

void check(std::string_view word) {
  finding::watch("fuzz_miniexp", "the miniexp core ends with an outcome the program can give", word);
  const miniexp_core::Result r = miniexp_core::evaluate(word);
  const auto gave = [&r](const char* what) {
    return finding::gave("miniexp", r, finding::miniexp_outcomes) + ": " + what;
  };
  if (r.outcome == miniexp_core::Outcome::zero_divisor && word.find('/') == std::string_view::npos)
    finding::fail(gave("a zero divisor without a '/'"));
  if (r.outcome == miniexp_core::Outcome::too_deep &&
      std::count(word.begin(), word.end(), '(') <= miniexp_core::max_open_groups)
    finding::fail(gave("too deep with no more groups than it may open"));
}

std::vector<std::string> split_at_nuls(std::string_view bytes) {
  std::vector<std::string> arguments;
  for (std::size_t start = 0;;) {
    const std::size_t nul = bytes.find('\0', start);
    arguments.emplace_back(bytes.substr(start, nul - start));
    if (nul == std::string_view::npos) return arguments;
    start = nul + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  finding::unwatch();
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<std::string> arguments = split_at_nuls(bytes);
  cases::LaidOutArguments line(arguments, data[0] % 16);
  finding::watch("fuzz_miniexp", "the cutter cuts the word its plain twin cuts, and writes nothing outside the line",
                 bytes);
  const std::string_view word = miniexp_core::first_word(line.arguments());
  if (!line.guards_intact()) finding::fail("the cutter wrote outside the command line");
  if (const std::string twin = twins::first_word(arguments); word != twin)
    finding::fail("the cutter cut " + std::to_string(word.size()) + " bytes, its twin " + std::to_string(twin.size()));
  check(word);
  check(bytes);
  return 0;
}
