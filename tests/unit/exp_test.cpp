#include "exp/exp.hpp"

#include <gtest/gtest.h>

#include "../support/case_file.hpp"

namespace {

const char* outcome_name(exp_core::Outcome o) {
  switch (o) {
    case exp_core::Outcome::value: return "value";
    case exp_core::Outcome::syntax_error: return "syntax_error";
    case exp_core::Outcome::too_deep: return "too_deep";
    case exp_core::Outcome::zero_divisor: return "zero_divisor";
  }
  return "?";
}

TEST(ExpCore, CaseTable) {
  const cases::CaseFile file = cases::read_case_file(CASE_DIR "exp.cases");
  ASSERT_EQ(file.error, "");
  ASSERT_FALSE(file.rows.empty());
  for (const cases::Row& row : file.rows) {
    const std::string text = row.joined(0);
    SCOPED_TRACE("line " + std::to_string(row.line) + ": " + cases::quoted(text));
    const exp_core::Result r = exp_core::evaluate(text);
    EXPECT_EQ(outcome_name(r.outcome), row.joined(1));
    if (r.outcome == exp_core::Outcome::value) {
      EXPECT_EQ(std::to_string(r.value), row.joined(2));
    }
    EXPECT_EQ(cases::quoted(r.rest), cases::quoted(row.joined(3)));
  }
}

}  // namespace
