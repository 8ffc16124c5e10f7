// SPDX-License-Identifier: ISC
#include "exp/exp.hpp"

#include <gtest/gtest.h>

#include "../support/case_test.hpp"
#include "../support/stack_guard_check.hpp"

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

// The texts of the columns of exp_bytes.cases: the row's byte first, behind a
// digit and behind an operator, with a digit after it. A cell is the value,
// or the outcome when there is none, and the text left unread.
TEST(ExpCore, EveryByteInEveryPlace) {
  static constexpr const char* before[] = {"", "8", "8*"};
  cases::for_each_row(CASE_DIR "exp_bytes.cases", [](const cases::Row& row) {
    ASSERT_EQ(row.joined(0).size(), 1U);
    for (std::size_t place = 0; place < std::size(before); ++place) {
      const std::string text = before[place] + row.joined(0) + "2";
      const exp_core::Result r = exp_core::evaluate(text);
      const std::string got =
          (r.outcome == exp_core::Outcome::value ? std::to_string(r.value) : outcome_name(r.outcome)) + " " +
          cases::escaped(r.rest);
      const cases::Fields cell = row.fields(place + 1);
      ASSERT_EQ(cell.size(), 2U) << "column " << place + 1;
      EXPECT_EQ(got, cell[0] + " " + cases::escaped(cell[1])) << cases::escaped(text);
    }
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
