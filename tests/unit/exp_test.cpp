#include "exp/exp.hpp"

#include <gtest/gtest.h>

#include "../support/case_test.hpp"
#include "../support/stack_guard_test.hpp"

namespace {

const char* outcome_name(exp_core::Outcome o) {
  switch (o) {
    case exp_core::Outcome::value:
      return "value";
    case exp_core::Outcome::syntax_error:
      return "syntax_error";
    case exp_core::Outcome::too_deep:
      return "too_deep";
    case exp_core::Outcome::zero_divisor:
      return "zero_divisor";
  }
  return "?";
}

TEST(ExpCore, CaseTable) {
  cases::for_each_row(CASE_DIR "exp.cases", [](const cases::Row& row) {
    const std::string text = row.joined(0);  // the result's rest is a view of it
    const exp_core::Result r = exp_core::evaluate(text);
    EXPECT_EQ(outcome_name(r.outcome), row.joined(1));
    if (r.outcome == exp_core::Outcome::value) {
      EXPECT_EQ(std::to_string(r.value), row.joined(2));
    }
    EXPECT_EQ(cases::escaped(r.rest), cases::escaped(row.joined(3)));
  });
}

TEST(ExpCore, TheStackGuardRefusesALevelWithoutRoom) {
  cases::check_stack_guard(
      [](const std::string& text, common::StackGuard guard) {
        const exp_core::Result r = exp_core::evaluate(text, guard);
        const bool evaluated = r.outcome == exp_core::Outcome::value;
        if (evaluated) {
          EXPECT_EQ(r.value, 1);
        }
        return evaluated;
      },
      exp_core::max_open_groups);
}

}  // namespace
