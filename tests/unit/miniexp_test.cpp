// SPDX-License-Identifier: ISC
#include "miniexp/miniexp.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/byte_rows.hpp"
#include "../support/outcomes.hpp"
#include "../support/row_test.hpp"
#include "../support/stack_guard_check.hpp"

namespace {

// A row is one call of the core: text | outcome | value.
const bool value_rows = cases::register_table(CASE_DIR "miniexp.cases", [](const cases::Row& row) {
  const miniexp_core::Result r = miniexp_core::evaluate(row.joined(0));
  cases::Differences d(row);
  d.compare_printed("outcome", r.outcome, 1);
  if (r.outcome == miniexp_core::Outcome::value) d.compare("value", std::to_string(r.value), 2);
  d.report(cases::escaped(row.joined(0)));
});

TEST(MiniexpCore, CharacterCodes) {
  struct Row {
    unsigned char byte;
    int code;
  } rows[] = {{0, -40}, {'(', 0}, {')', 1},  {'*', 2},   {'+', 3},    {'-', 5},
              {'/', 7}, {'0', 8}, {'9', 17}, {167, 127}, {168, -128}, {255, -41}};
  for (const Row& r : rows) EXPECT_EQ(miniexp_core::character_code(r.byte), r.code) << int{r.byte};
}

// What a cell of miniexp_bytes.cases says: the value, or the outcome when
// there is none.
std::string cell(const miniexp_core::Result& r) {
  return r.outcome == miniexp_core::Outcome::value ? std::to_string(r.value) : testing::PrintToString(r.outcome);
}

// The texts of the columns of miniexp_bytes.cases: the row's byte first,
// behind a digit and behind an operator, with a digit after it; a row is
// named by its byte.
const bool byte_rows = cases::register_table(
    CASE_DIR "miniexp_bytes.cases",
    [](const cases::Row& row) {
      cases::Differences d(row);
      if (row.joined(0).size() != 1) return cases::fail_at(row, "byte: not one byte");
      for (std::size_t place = 0; place < std::size(cases::byte_places); ++place) {
        const miniexp_core::Result r = miniexp_core::evaluate(cases::byte_places[place].text(row.joined(0)));
        d.compare(cases::byte_places[place].title, cell(r), place + 1);
      }
      d.report(cases::escaped(row.joined(0)));
    },
    cases::byte_row_name);

TEST(MiniexpCore, TheStackGuardRefusesALevelWithoutRoom) {
  cases::check_stack_guard(
      [](const std::string& text, common::StackGuard guard) {
        const miniexp_core::Result r = miniexp_core::evaluate(text, guard);
        const bool evaluated = r.outcome == miniexp_core::Outcome::value;
        if (evaluated) {
          EXPECT_EQ(r.value, 1);
        }
        return evaluated;
      },
      miniexp_core::max_open_groups);
}

}  // namespace
