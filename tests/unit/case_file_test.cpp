#include "../support/case_file.hpp"

#include <gtest/gtest.h>

namespace {

TEST(CaseFile, ColumnsFieldsAndPieces) {
  const cases::CaseFile file = cases::parse_cases(
      "# comment\n"
      "define crlf = \"\\r\\n\"\n"
      "\n"
      "\"a b\" c\"d\" | 1 | \"x\"*3 crlf \"\\xE9\\\"|\" crlf*2 2*3 # trailing\n"
      "  | 0 | \\\n"
      "  \"joined\"\n");
  ASSERT_EQ(file.error, "");
  ASSERT_EQ(file.rows.size(), 2U);

  const cases::Row& first = file.rows[0];
  EXPECT_EQ(first.line, 4);
  EXPECT_EQ(first.fields(0), (cases::Fields{"a b", "cd"}));
  EXPECT_EQ(first.joined(1), "1");
  EXPECT_EQ(first.joined(2), "xxx\r\n\xE9\"|\r\n\r\n2*3");
  EXPECT_EQ(first.joined(3), "");

  const cases::Row& second = file.rows[1];
  EXPECT_EQ(second.line, 5);
  EXPECT_TRUE(second.fields(0).empty());
  EXPECT_EQ(second.joined(2), "joined");
}

TEST(CaseFile, StandaloneCountRepeatsTheFieldBefore) {
  const cases::CaseFile file = cases::parse_cases("\"ab\"*2 \"c\" *3 | x\n");
  ASSERT_EQ(file.error, "");
  EXPECT_EQ(file.rows[0].fields(0), (cases::Fields{"abab", "c", "c", "c"}));
}

TEST(CaseFile, FaultsNameTheirLine) {
  EXPECT_EQ(cases::parse_cases("\"a\" | 0\n\"open | 1\n").error, "line 2: unterminated quote");
  EXPECT_EQ(cases::parse_cases("\"\\q\"\n").error, "line 1: unknown escape \\q");
  EXPECT_EQ(cases::parse_cases("\"\\x4\"\n").error, "line 1: \\x needs two hexadecimal digits");
  EXPECT_EQ(cases::parse_cases("*3\n").error, "line 1: '*' needs a field before it");
  EXPECT_EQ(cases::parse_cases("\"a\"*\n").error, "line 1: '*' needs a count");
}

TEST(CaseFile, QuotedShowsEveryByte) {
  EXPECT_EQ(cases::escaped("a\r\n\t\\\"\x01\xFF"), "\"a\\r\\n\\t\\\\\\\"\\x01\\xFF\"");
}

}  // namespace
