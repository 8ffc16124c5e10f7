// SPDX-License-Identifier: ISC
// The exp core on arbitrary bytes: it must end, and with an outcome the
// program can give.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exp/exp.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of its own, behind which a NUL ends the text.
  const std::string copy(reinterpret_cast<const char*>(data), size);
  const std::string_view text = copy;
  const exp_core::Result r = exp_core::evaluate(text);

  // What is not read is always the tail of the text.
  if (r.rest.data() + r.rest.size() != text.data() + text.size() || r.rest.size() > text.size()) std::abort();
  // A whole expression stops only where no operator can go on.
  const auto is_operator = [](char c) {
    return exp_core::additive_operators.find(c) != std::string_view::npos ||
           exp_core::multiplicative_operators.find(c) != std::string_view::npos;
  };
  if (r.outcome == exp_core::Outcome::value && !r.rest.empty() && is_operator(r.rest.front())) std::abort();
  // A zero divisor needs an operator that divides.
  if (r.outcome == exp_core::Outcome::zero_divisor &&
      text.find_first_of(exp_core::dividing_operators) == std::string_view::npos)
    std::abort();
  return 0;
}
