#include "stackexp/stackexp.hpp"

#include <gtest/gtest.h>

#include "../support/case_test.hpp"

namespace {

const char* outcome_name(stackexp_core::Outcome o) {
  switch (o) {
    case stackexp_core::Outcome::value:
      return "value";
    case stackexp_core::Outcome::rejected:
      return "rejected";
    case stackexp_core::Outcome::zero_divisor:
      return "zero_divisor";
  }
  return "?";
}

TEST(StackexpCore, CaseTable) {
  cases::for_each_row(CASE_DIR "stackexp.cases", [](const cases::Row& row) {
    const stackexp_core::Result r = stackexp_core::evaluate(row.joined(0));
    EXPECT_EQ(outcome_name(r.outcome), row.joined(1));
    if (r.outcome == stackexp_core::Outcome::value) {
      EXPECT_EQ(std::to_string(r.value), row.joined(2));
    }
  });
}

}  // namespace
