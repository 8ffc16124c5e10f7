// SPDX-License-Identifier: ISC
// The exp core on arbitrary bytes: it must end, and with an outcome the
// program can give.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exp/exp.hpp"
#include "finding.hpp"
#include "outcomes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of its own, behind which a NUL ends the text.
  const std::string copy(reinterpret_cast<const char*>(data), size);
  const std::string_view text = copy;
  finding::watch("fuzz_exp", "the exp core ends with an outcome the program can give", text);
  const exp_core::Result r = exp_core::evaluate(text);
  const auto gave = [&r](const char* what) {
    return finding::gave("exp", r, finding::exp_outcomes) + ", with " + std::to_string(r.rest.size()) +
           " bytes unread: " + what;
  };

  // What is not read is always the tail of the text.
  if (r.rest.data() + r.rest.size() != text.data() + text.size() || r.rest.size() > text.size())
    finding::fail(gave("what is unread is not the text's tail"));
  // A whole expression stops only where no operator can go on.
  const auto is_operator = [](char c) {
    return exp_core::additive_operators.find(c) != std::string_view::npos ||
           exp_core::multiplicative_operators.find(c) != std::string_view::npos;
  };
  if (r.outcome == exp_core::Outcome::value && !r.rest.empty() && is_operator(r.rest.front()))
    finding::fail(gave("a whole expression stopped before an operator"));
  // A zero divisor needs an operator that divides.
  if (r.outcome == exp_core::Outcome::zero_divisor &&
      text.find_first_of(exp_core::dividing_operators) == std::string_view::npos)
    finding::fail(gave("a zero divisor without an operator that divides"));
  return 0;
}
