// SPDX-License-Identifier: ISC
// stackexp WORD: evaluates WORD and writes its value; a text it does not accept
// ends the run silently with status 0.
#include "common/argument_word.hpp"
#include "common/decimal.hpp"
#include "common/output.hpp"
#include "common/stack_guard.hpp"
#include "stackexp/stackexp.hpp"

namespace {

constexpr common::CodeLocation zero_divisor_site{0x0001'00B5};
constexpr common::CodeLocation value_write_site{0x0001'0176};

int report(const stackexp_core::Result& result) {
  switch (result.outcome) {
    case stackexp_core::Outcome::rejected:
      return 0;
    case stackexp_core::Outcome::zero_divisor:
      return common::runtime_error(common::zero_divisor_code, zero_divisor_site);
    case stackexp_core::Outcome::value:
      break;
  }
  return common::write_or_report({common::decimal(result.value).view()}, value_write_site);
}

}  // namespace

int main(int argc, char** argv) {
  common::claim_entry_stack();
  sys::ignore_write_signals();
  return report(stackexp_core::evaluate(common::argument_word(common::arguments_of(argc, argv))));
}
