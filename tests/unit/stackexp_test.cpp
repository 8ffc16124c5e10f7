// SPDX-License-Identifier: ISC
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

// The texts of the columns of stackexp_bytes.cases: the row's byte first,
// behind a digit and behind an operator, with a digit after it. A cell is the
// value, or the outcome when there is none.
TEST(StackexpCore, EveryByteInEveryPlace) {
  static constexpr const char* before[] = {"", "8", "8*"};
  cases::for_each_row(CASE_DIR "stackexp_bytes.cases", [](const cases::Row& row) {
    ASSERT_EQ(row.joined(0).size(), 1U);
    for (std::size_t place = 0; place < std::size(before); ++place) {
      const std::string text = before[place] + row.joined(0) + "2";
      const stackexp_core::Result r = stackexp_core::evaluate(text);
      const std::string got =
          r.outcome == stackexp_core::Outcome::value ? std::to_string(r.value) : outcome_name(r.outcome);
      EXPECT_EQ(got, row.joined(place + 1)) << cases::escaped(text);
    }
  });
}

}  // namespace
