// SPDX-License-Identifier: ISC
// The stackexp core on arbitrary bytes: it must end, and with an outcome the
// program can give.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "finding.hpp"
#include "outcomes.hpp"
#include "stackexp/stackexp.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  finding::watch("fuzz_stackexp", "the stackexp core ends with an outcome the program can give", text);
  const stackexp_core::Result r = stackexp_core::evaluate(text);
  const auto gave = [&r](const char* what) {
    return finding::gave("stackexp", r, finding::stackexp_outcomes) + ": " + what;
  };

  // An accepted text holds nothing but digits, operators, parentheses and blanks.
  if (r.outcome == stackexp_core::Outcome::value &&
      text.find_first_not_of("0123456789+-*/() \t") != std::string_view::npos)
    finding::fail(gave("a text with other bytes was accepted"));
  if (r.outcome == stackexp_core::Outcome::zero_divisor && text.find('/') == std::string_view::npos)
    finding::fail(gave("a zero divisor without a '/'"));
  return 0;
}
