// SPDX-License-Identifier: ISC
// miniexp WORD: evaluates WORD in one pass and writes its value.

#include "common/argument_word.hpp"
#include "common/decimal.hpp"
#include "common/output.hpp"
#include "common/stack_guard.hpp"
#include "miniexp/command_line.hpp"
#include "miniexp/miniexp.hpp"

namespace {

// A failed write of the value ends with status 1: nothing reports it, but a
// lost value is never a success.
int report(const miniexp_core::Result& result) {
  switch (result.outcome) {
    case miniexp_core::Outcome::zero_divisor:
      common::write_all(2, {"Divide error\r\n"});
      return 3;
    case miniexp_core::Outcome::too_deep:
      common::write_all(2, {"Error: Too deep nesting.\r\n"});
      return 1;
    case miniexp_core::Outcome::value:
      break;
  }
  return common::write_all(1, {common::decimal(result.value).view()}) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  common::claim_entry_stack();
  sys::ignore_write_signals();
  const std::string_view word = miniexp_core::first_word(common::arguments_of(argc, argv));
  return report(miniexp_core::evaluate(word, common::StackGuard::of_this_thread()));
}
