// SPDX-License-Identifier: ISC
#include "miniexp/miniexp.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/case_test.hpp"
#include "../support/stack_guard_check.hpp"

namespace {

// Gives the word that the tables' outcome column is compared with. The switch has no default, so a
// compiler that checks enum switches can point out an outcome added without a name.
const char* outcome_name(miniexp_core::Outcome o) {
  switch (o) {
    case miniexp_core::Outcome::value:
      return "value";
    case miniexp_core::Outcome::zero_divisor:
      return "zero_divisor";
    case miniexp_core::Outcome::too_deep:
      return "too_deep";
  }
  return "?";
}

TEST(MiniexpCore, CaseTable) {
  cases::for_each_row(CASE_DIR "miniexp.cases", [](const cases::Row& row) {
    const miniexp_core::Result r = miniexp_core::evaluate(row.joined(0));
    EXPECT_EQ(outcome_name(r.outcome), row.joined(1));
    // Column 2 is read only for a row that yields a value; for the other outcomes the name alone
    // decides.
    if (r.outcome == miniexp_core::Outcome::value) {
      EXPECT_EQ(std::to_string(r.value), row.joined(2));
    }
  });
}

TEST(MiniexpCore, CharacterCodes) {
  // The code is the byte less 40, wrapped into a signed eight-bit range: 167 gives 127, 168 would
  // give 128 and wraps to -128, and 255 gives 215 - 256 = -41.
  struct Row {
    unsigned char byte;
    int code;
  } rows[] = {{0, -40}, {'(', 0}, {')', 1},  {'*', 2},   {'+', 3},    {'-', 5},
              {'/', 7}, {'0', 8}, {'9', 17}, {167, 127}, {168, -128}, {255, -41}};
  for (const Row& r : rows) EXPECT_EQ(miniexp_core::character_code(r.byte), r.code) << int{r.byte};
}

// What a cell of miniexp_bytes.cases says: the value, or the outcome when
// there is none.
std::string shown(const miniexp_core::Result& r) {
  return r.outcome == miniexp_core::Outcome::value ? std::to_string(r.value) : outcome_name(r.outcome);
}

// The texts of the columns of miniexp_bytes.cases: the row's byte first,
// behind a digit and behind an operator, with a digit after it.
TEST(MiniexpCore, EveryByteInEveryPlace) {
  static constexpr const char* before[] = {"", "8", "8*"};
  cases::for_each_row(CASE_DIR "miniexp_bytes.cases", [](const cases::Row& row) {
    // A failed assertion here leaves only the lambda, so it ends this row's checks and not the
    // whole test by itself.
    ASSERT_EQ(row.joined(0).size(), 1U);
    for (std::size_t place = 0; place < std::size(before); ++place) {
      // For the byte + the texts are "+2", "8+2" and "8*+2", held against columns 1, 2 and 3.
      // Joining std::strings keeps a zero byte in the text.
      const std::string text = before[place] + row.joined(0) + "2";
      EXPECT_EQ(shown(miniexp_core::evaluate(text)), row.joined(place + 1)) << cases::escaped(text);
    }
  });
}

TEST(MiniexpCore, TheStackGuardRefusesALevelWithoutRoom) {
  cases::check_stack_guard(
      [](const std::string& text, common::StackGuard guard) {
        const miniexp_core::Result r = miniexp_core::evaluate(text, guard);
        const bool evaluated = r.outcome == miniexp_core::Outcome::value;
        // The value is checked only where there is one; a refused text just returns false to the
        // caller, which gets no outcome name.
        if (evaluated) {
          EXPECT_EQ(r.value, 1);
        }
        return evaluated;
      },
      miniexp_core::max_open_groups);
}

}  // namespace
