#include "miniexp/command_line.hpp"
#include "miniexp/miniexp.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "../support/case_test.hpp"

namespace {

const char* outcome_name(miniexp_core::Outcome o) {
  switch (o) {
    case miniexp_core::Outcome::value: return "value";
    case miniexp_core::Outcome::zero_divisor: return "zero_divisor";
    case miniexp_core::Outcome::too_deep: return "too_deep";
  }
  return "?";
}

TEST(MiniexpCore, CaseTable) {
  cases::for_each_row(CASE_DIR "miniexp.cases", [](const cases::Row& row) {
    const miniexp_core::Result r = miniexp_core::evaluate(row.joined(0));
    EXPECT_EQ(outcome_name(r.outcome), row.joined(1));
    if (r.outcome == miniexp_core::Outcome::value) {
      EXPECT_EQ(std::to_string(r.value), row.joined(2));
    }
  });
}

TEST(MiniexpCore, CharacterCodes) {
  struct Row {
    unsigned char byte;
    int code;
  } rows[] = {{0, -40}, {'(', 0}, {')', 1}, {'*', 2}, {'+', 3}, {'-', 5}, {'/', 7},
              {'0', 8}, {'9', 17}, {167, 127}, {168, -128}, {255, -41}};
  for (const Row& r : rows) EXPECT_EQ(miniexp_core::character_code(r.byte), r.code) << int{r.byte};
}

TEST(MiniexpCutter, CaseTable) {
  cases::for_each_row(CASE_DIR "miniexp_words.cases", [](const cases::Row& row) {
    const cases::Fields arguments = row.fields(0);
    std::vector<const char*> pointers;
    for (const std::string& a : arguments) pointers.push_back(a.c_str());
    std::string storage;
    EXPECT_EQ(cases::escaped(miniexp_core::first_word(pointers, storage)), cases::escaped(row.joined(1)));
  });
}

}  // namespace
