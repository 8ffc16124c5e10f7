// SPDX-License-Identifier: ISC
#include "miniexp/miniexp.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/core_tables.hpp"
#include "../support/stack_guard_check.hpp"

namespace {

// One call of the core a row, and every byte in every place.
const bool tables = cases::register_core_tables(CASE_DIR, "miniexp",
                                                [](std::string_view text) { return miniexp_core::evaluate(text); });

TEST(MiniexpCore, CharacterCodes) {
  // Each expected code is the byte less 40, wrapped into a signed eight-bit range: 167 gives 127,
  // 168 would give 128 and so becomes -128, and 255 gives 215 - 256 = -41.
  struct Row {
    unsigned char byte;
    int code;
  } rows[] = {{0, -40}, {'(', 0}, {')', 1},  {'*', 2},   {'+', 3},    {'-', 5},
              {'/', 7}, {'0', 8}, {'9', 17}, {167, 127}, {168, -128}, {255, -41}};
  // The int keeps a failure message readable: an unsigned char would be streamed as a character,
  // not as its number.
  for (const Row& r : rows) EXPECT_EQ(miniexp_core::character_code(r.byte), r.code) << int{r.byte};
}

TEST(MiniexpCore, TheStackGuardRefusesALevelWithoutRoom) {
  cases::check_stack_guard(
      [](const std::string& text, common::StackGuard guard) {
        const miniexp_core::Result r = miniexp_core::evaluate(text, guard);
        const bool evaluated = r.outcome == miniexp_core::Outcome::value;
        // A refusal must not fail here, so the value is checked only after an evaluation; the
        // returned flag tells check_stack_guard which of the two happened.
        if (evaluated) {
          EXPECT_EQ(r.value, 1);
        }
        return evaluated;
      },
      miniexp_core::max_open_groups);
}

}  // namespace
