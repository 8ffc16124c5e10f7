// SPDX-License-Identifier: ISC
#include "exp/exp.hpp"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "../support/core_tables.hpp"
#include "../support/stack_guard_check.hpp"
#include "exp_operators.hpp"

namespace {

// One call of the core a row, and every byte in every place.
const bool tables =
    cases::register_core_tables(CASE_DIR, "exp", [](std::string_view text) { return exp_core::evaluate(text); });

// The operator lists, which the tests and the fuzz target take the operators
// from, are the core's: a byte other than a digit is a binary operator when
// "8", the byte and "2" read whole, and divides when "8", the byte and "0"
// give a zero divisor.
TEST(ExpCore, TheOperatorListsAreTheOperatorsTheCoreReads) {
  const std::string operators = exp_binary_operators();
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (c >= '0' && c <= '9') continue;
    const exp_core::Result whole = exp_core::evaluate(std::string("8") + c + "2");
    const bool reads = whole.outcome == exp_core::Outcome::value && whole.rest.empty();
    EXPECT_EQ(reads, operators.find(c) != std::string::npos) << cases::escaped({&c, 1}) << " in exp.hpp's lists";
    const bool divides = exp_core::evaluate(std::string("8") + c + "0").outcome == exp_core::Outcome::zero_divisor;
    EXPECT_EQ(divides, exp_core::dividing_operators.find(c) != std::string_view::npos)
        << cases::escaped({&c, 1}) << " in dividing_operators";
  }
}

// Every binary operator of the grammar has its rows in both of exp's tables,
// so that a new one cannot go in untested: a value in the unit table and, end
// to end, its wrapping edge, the most negative value and -1; an operator that
// divides, a zero divisor in each.
TEST(ExpCore, EveryOperatorHasItsRows) {
  const cases::CaseFile unit = cases::read_case_file(CASE_DIR "exp.cases");
  const cases::CaseFile e2e = cases::read_case_file(CASE_DIR "../e2e/exp.cases");
  ASSERT_EQ(unit.error + e2e.error, "");
  // A row of the table whose first column holds text and whose second is outcome.
  const auto has_row = [](const cases::CaseFile& table, const std::string& outcome, auto holds) {
    return std::any_of(table.rows.begin(), table.rows.end(), [&](const cases::Row& row) {
      return row.joined(1) == outcome && !row.fields(0).empty() && holds(row.fields(0)[0]);
    });
  };
  const std::string operators = exp_binary_operators();
  for (const char op : operators) {
    const std::string o(1, op);
    EXPECT_TRUE(has_row(unit, "value", [&](const std::string& text) { return text.find(op) != std::string::npos; }))
        << "tests/unit/exp.cases has no value row with " << o;
    EXPECT_TRUE(has_row(e2e, "0", [&](const std::string& text) { return text == "-2147483648" + o + "-1"; }))
        << "tests/e2e/exp.cases has no row \"-2147483648" << o << "-1\" | 0 | ...";
    if (exp_core::dividing_operators.find(op) == std::string_view::npos) continue;
    EXPECT_TRUE(
        has_row(unit, "zero_divisor", [&](const std::string& text) { return text.find(o + "0") != std::string::npos; }))
        << "tests/unit/exp.cases has no zero_divisor row with " << o << "0";
    EXPECT_TRUE(has_row(e2e, "200", [&](const std::string& text) { return text.find(o + "0") != std::string::npos; }))
        << "tests/e2e/exp.cases has no row of status 200 with " << o << "0";
  }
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
