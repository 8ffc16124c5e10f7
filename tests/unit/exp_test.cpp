// SPDX-License-Identifier: ISC
#include "exp/exp.hpp"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "../support/byte_rows.hpp"
#include "../support/outcomes.hpp"
#include "../support/row_test.hpp"
#include "../support/stack_guard_check.hpp"
#include "exp_operators.hpp"

namespace {

// A row is one call of the core: text | outcome | value | rest.
const bool value_rows = cases::register_table(CASE_DIR "exp.cases", [](const cases::Row& row) {
  const std::string text = row.joined(0);  // the result's rest is a view of it
  const exp_core::Result r = exp_core::evaluate(text);
  cases::Differences d(row);
  d.compare_printed("outcome", r.outcome, 1);
  if (r.outcome == exp_core::Outcome::value) d.compare("value", std::to_string(r.value), 2);
  d.compare_bytes("rest", r.rest, 3);
  d.report(cases::escaped(text));
});

// What a cell of exp_bytes.cases says: the value, or the outcome when there
// is none, and the text left unread.
std::string cell(const exp_core::Result& r) {
  return (r.outcome == exp_core::Outcome::value ? std::to_string(r.value) : testing::PrintToString(r.outcome)) + " " +
         cases::escaped(r.rest);
}

// The texts of the columns of exp_bytes.cases: the row's byte first, behind a
// digit and behind an operator, with a digit after it; a row is named by its
// byte.
const bool byte_rows = cases::register_table(
    CASE_DIR "exp_bytes.cases",
    [](const cases::Row& row) {
      cases::Differences d(row);
      if (row.joined(0).size() != 1) return cases::fail_at(row, "byte: not one byte");
      for (std::size_t place = 0; place < std::size(cases::byte_places); ++place) {
        const cases::Fields expected = row.fields(place + 1);
        if (expected.size() != 2)
          return cases::fail_at(row, cases::byte_places[place].title + ": not a value and a rest");
        const exp_core::Result r = exp_core::evaluate(cases::byte_places[place].text(row.joined(0)));
        d.compare(cases::byte_places[place].title, cell(r), expected[0] + " " + cases::escaped(expected[1]));
      }
      d.report(cases::escaped(row.joined(0)));
    },
    cases::byte_row_name);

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
