// SPDX-License-Identifier: ISC
// exp WORD: evaluates WORD and writes its value, or reports why it cannot.
#include <cstdint>
#include <iterator>
#include <string_view>

#include "common/argument_word.hpp"
#include "common/decimal.hpp"
#include "common/output.hpp"
#include "exp/exp.hpp"

namespace {

using common::CodeLocation;

// One fixed code location for each site that can end the run with a
// run-time error: the division, and every output statement.
constexpr CodeLocation zero_divisor_site{0x0001'0094};
constexpr CodeLocation value_write_site{0x0001'0130};
constexpr CodeLocation nesting_write_site{0x0001'0062};
constexpr CodeLocation message_write_site{0x0002'0018};
constexpr CodeLocation position_write_site{0x0002'0040};
constexpr std::uint32_t usage_write_site = 0x0002'0080;  // usage line i: this + 8 * i

constexpr std::string_view usage[] = {
    "Usage:\r\n",
    "  exp <add-exp>\r\n",
    "where\r\n",
    "  <add-exp> ::= <mul-exp> { ( '+' | '-' ) <mul-exp> } ;\r\n",
    "  <mul-exp> ::= <num-exp> { ( '*' | '/' ) <num-exp> } ;\r\n",
    "  <num-exp> ::= [ '+' | '-' ] <unm-exp> ;\r\n",
    "  <unm-exp> ::= '(' <add-exp> ')' \r\n",
    "              | <digit> { <digit> } ;\r\n",
    "  <digit>   ::= '0' | '1' | ... | '8' | '9' ;\r\n",
};

// Writes where the reading stopped and the usage text. Returns the exit status:
// 1, or a failed write's run-time error code.
int syntax_error(std::string_view rest) {
  if (int status = common::write_or_report({"Syntax error at "}, message_write_site)) return status;
  const int status = rest.empty() ? common::write_or_report({"end of input.\r\n"}, position_write_site)
                                  : common::write_or_report({rest, ".\r\n"}, position_write_site);
  if (status != 0) return status;
  for (std::uint16_t i = 0; i < std::size(usage); ++i) {
    const CodeLocation site{usage_write_site + 8U * i};
    if (int line_status = common::write_or_report({usage[i]}, site)) return line_status;
  }
  return 1;
}

int report(const exp_core::Result& result) {
  switch (result.outcome) {
    case exp_core::Outcome::syntax_error:
      return syntax_error(result.rest);
    case exp_core::Outcome::too_deep:
      if (int status = common::write_or_report({"Error: Too deep nesting.\r\n"}, nesting_write_site)) return status;
      return 1;
    case exp_core::Outcome::zero_divisor:
      return common::runtime_error(common::zero_divisor_code, zero_divisor_site);
    case exp_core::Outcome::value:
      break;
  }
  // The value is written before leftover text is looked at, so it stands in
  // front of the report with nothing between them.
  if (int status = common::write_or_report({common::decimal(result.value).view()}, value_write_site)) return status;
  return result.rest.empty() ? 0 : syntax_error(result.rest);
}

}  // namespace

int main(int argc, char** argv) {
  common::claim_entry_stack();
  sys::ignore_write_signals();
  const std::string_view word = common::argument_word(common::arguments_of(argc, argv));
  return report(exp_core::evaluate(word, common::StackGuard::of_this_thread()));
}
