#include "exp/exp.hpp"

#include <gtest/gtest.h>

#include "../support/case_test.hpp"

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

// The floors that the guard can be given, and how often one was worked out.
int floors_found = 0;
std::uintptr_t floor_above_every_frame() {
  ++floors_found;
  return UINTPTR_MAX - 1;
}
std::uintptr_t floor_below_every_frame() {
  ++floors_found;
  return 1;
}

TEST(ExpCore, TheStackGuardRefusesALevelWithoutRoom) {
  const auto nested = [](int levels) {
    return std::string(static_cast<std::size_t>(levels), '(') + "1" +
           std::string(static_cast<std::size_t>(levels), ')');
  };
  const int unchecked = common::unchecked_depth;
  struct Row {
    common::StackGuard::FindFloor floor;
    int levels;
    exp_core::Outcome outcome;
    int floors_found;
  } rows[] = {
      {floor_above_every_frame, unchecked, exp_core::Outcome::value, 0},  // no level is checked: nothing asked
      {floor_above_every_frame, unchecked + 1, exp_core::Outcome::too_deep, 1},
      {floor_below_every_frame, unchecked + 1, exp_core::Outcome::value, 1},  // asked once, then evaluated again
      {floor_below_every_frame, exp_core::max_open_groups, exp_core::Outcome::value, 1},
  };
  for (const Row& r : rows) {
    floors_found = 0;
    const exp_core::Result result = exp_core::evaluate(nested(r.levels), common::StackGuard{r.floor});
    EXPECT_EQ(outcome_name(result.outcome), outcome_name(r.outcome)) << r.levels << " levels";
    EXPECT_EQ(floors_found, r.floors_found) << r.levels << " levels";
    if (r.outcome == exp_core::Outcome::value) {
      EXPECT_EQ(result.value, 1);
    }
  }
}

}  // namespace
