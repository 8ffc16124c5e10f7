#include "miniexp/miniexp.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "../support/case_file.hpp"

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
  const cases::CaseFile file = cases::read_case_file(CASE_DIR "miniexp.cases");
  ASSERT_EQ(file.error, "");
  ASSERT_FALSE(file.rows.empty());
  for (const cases::Row& row : file.rows) {
    const std::string text = row.joined(0);
    SCOPED_TRACE("line " + std::to_string(row.line) + ": " + cases::quoted(text));
    const miniexp_core::Result r = miniexp_core::evaluate(text);
    EXPECT_EQ(outcome_name(r.outcome), row.joined(1));
    if (r.outcome == miniexp_core::Outcome::value) {
      EXPECT_EQ(std::to_string(r.value), row.joined(2));
    }
  }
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
  const cases::CaseFile file = cases::read_case_file(CASE_DIR "miniexp_words.cases");
  ASSERT_EQ(file.error, "");
  ASSERT_FALSE(file.rows.empty());
  for (const cases::Row& row : file.rows) {
    const cases::Fields arguments = row.fields(0);
    std::vector<const char*> pointers;
    for (const std::string& a : arguments) pointers.push_back(a.c_str());
    SCOPED_TRACE("line " + std::to_string(row.line));
    std::string storage;
    EXPECT_EQ(cases::quoted(miniexp_core::first_word(pointers, storage)), cases::quoted(row.joined(1)));
  }
}

}  // namespace
