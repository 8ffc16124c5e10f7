#include "stackexp/stackexp.hpp"

#include <gtest/gtest.h>

#include "../support/case_file.hpp"

namespace {

const char* outcome_name(stackexp_core::Outcome o) {
  switch (o) {
    case stackexp_core::Outcome::value: return "value";
    case stackexp_core::Outcome::rejected: return "rejected";
    case stackexp_core::Outcome::zero_divisor: return "zero_divisor";
  }
  return "?";
}

TEST(StackexpCore, CaseTable) {
  const cases::CaseFile file = cases::read_case_file(CASE_DIR "stackexp.cases");
  ASSERT_EQ(file.error, "");
  ASSERT_FALSE(file.rows.empty());
  for (const cases::Row& row : file.rows) {
    const std::string text = row.joined(0);
    SCOPED_TRACE("line " + std::to_string(row.line) + ": " + cases::quoted(text));
    const stackexp_core::Result r = stackexp_core::evaluate(text);
    EXPECT_EQ(outcome_name(r.outcome), row.joined(1));
    if (r.outcome == stackexp_core::Outcome::value) {
      EXPECT_EQ(std::to_string(r.value), row.joined(2));
    }
  }
}

}  // namespace
