// SPDX-License-Identifier: ISC
#include "../support/case_file.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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
  EXPECT_EQ(cases::parse_cases("0 | 0\nEMSGSZE\n").error, "line 2: no error named EMSGSZE in <cerrno>");
  EXPECT_EQ(cases::parse_cases("EINVAL:\n").error, "line 1: 'EINVAL:': an error name's ':' needs a count of digits");
  EXPECT_EQ(cases::parse_cases("EINVAL:3x\n").error,
            "line 1: 'EINVAL:3x': an error name's ':' needs a count of digits");
}

// An error's name is its number as the build's <cerrno> gives it, which is
// the number of the processor the programs are built for: EMSGSIZE is 90 on
// most Linux processors and 97 on MIPS. Other words keep their letters.
TEST(CaseFile, AnErrorNameIsItsNumberInTheBuild) {
  const cases::CaseFile file = cases::parse_cases(
      "define EINVAL_text = \"x\"\nEMSGSIZE | \"error \"EINVAL:3\".\" EPERM:5 EIO:1 | E Each E-1 EINVAL_text\n");
  ASSERT_EQ(file.error, "");
  EXPECT_EQ(file.rows[0].joined(0), std::to_string(EMSGSIZE));
  EXPECT_EQ(file.rows[0].fields(1), (cases::Fields{"error 022.", "00001", "5"}));
  EXPECT_EQ(file.rows[0].fields(2), (cases::Fields{"E", "Each", "E-1", "x"}));
}

// A folder of case files of its own, removed again at the end.
struct Folder {
  Folder() {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    std::random_device random;
    std::filesystem::path made;
    do {
      made = temporary / ("case_file_test_" + std::to_string(random()));
    } while (!std::filesystem::create_directory(made));
    path = made.generic_string() + "/";
  }
  ~Folder() { std::filesystem::remove_all(path); }
  void write(const std::string& file, const std::string& text) const {
    std::ofstream(path + file, std::ios::binary) << text;  // no CR before each line end on Windows
  }
  std::string path;
};

TEST(CaseFile, AnIncludedFileDefinesAndAddsRowsWhereItStands) {
  Folder folder;
  folder.write("shared.cases", "define crlf = \"\\r\\n\"\n\"from shared\" | 1\n");
  folder.write("main.cases", "\"before\" | 0\ninclude \"shared.cases\"\n\"after\" | crlf\n");
  const cases::CaseFile file = cases::read_case_file(folder.path + "main.cases");
  ASSERT_EQ(file.error, "");
  ASSERT_EQ(file.rows.size(), 3U);
  EXPECT_EQ(file.rows[1].joined(0), "from shared");
  EXPECT_EQ(file.rows[2].joined(1), "\r\n");
  // Each row stands in its own file, at its line there, which names it
  // apart from the including file's rows.
  EXPECT_EQ(file.rows[0].file, folder.path + "main.cases");
  EXPECT_EQ(file.rows[1].at(), "shared.cases:2");
  EXPECT_EQ(file.rows[2].at(), "main.cases:3");
  EXPECT_EQ(file.rows[0].test_name(folder.path + "main.cases"), "line_1");
  EXPECT_EQ(file.rows[1].test_name(folder.path + "main.cases"), "shared_line_2");

  // A file in another folder includes what lies beside it, not beside the
  // file that included it.
  std::filesystem::create_directory(folder.path + "sub");
  folder.write("sub/inner.cases", "include \"leaf.cases\"\n");
  folder.write("sub/leaf.cases", "\"leaf\" | 0\n");
  folder.write("nests.cases", "include \"sub/inner.cases\"\n");
  const cases::CaseFile nested = cases::read_case_file(folder.path + "nests.cases");
  ASSERT_EQ(nested.error, "");
  ASSERT_EQ(nested.rows.size(), 1U);
  EXPECT_EQ(nested.rows[0].file, folder.path + "sub/leaf.cases");

  folder.write("bad.cases", "\"a\" | 0\n\"open\n");
  folder.write("includes_bad.cases", "\n\ninclude \"bad.cases\"\n");
  EXPECT_EQ(cases::read_case_file(folder.path + "includes_bad.cases").error,
            folder.path + "includes_bad.cases: line 3: bad.cases: line 2: unterminated quote");
  folder.write("loop.cases", "include \"loop.cases\"\n");
  EXPECT_NE(cases::read_case_file(folder.path + "loop.cases").error.find("includes nested too deep"),
            std::string::npos);
  EXPECT_EQ(cases::parse_cases("include \"x.cases\"\n").error, "line 1: include needs a case file to be beside");
  EXPECT_EQ(cases::read_case_file(folder.path + "none.cases").error, "cannot read " + folder.path + "none.cases");
}

TEST(CaseFile, ANameDefinedTwiceIsAnError) {
  EXPECT_EQ(cases::parse_cases("define a = \"1\"\n\ndefine a = \"1\"\n").error, "line 3: 'a' is defined twice");
  // The copy behind an include counts as much as one in the file itself.
  Folder folder;
  folder.write("texts.cases", "define usage = \"new\"\n");
  folder.write("table.cases", "define usage = \"stale\"\ninclude \"texts.cases\"\n");
  EXPECT_EQ(cases::read_case_file(folder.path + "table.cases").error,
            folder.path + "table.cases: line 2: texts.cases: line 1: 'usage' is defined twice");
}

// The shared texts' file names texts for the tables that include it, and
// runs nothing itself.
TEST(CaseFile, TheSharedTextsAreDefinesOnly) {
  const cases::CaseFile file = cases::read_case_file(TEXTS_FILE);
  EXPECT_EQ(file.error, "");
  for (const cases::Row& row : file.rows) ADD_FAILURE() << TEXTS_FILE << ":" << row.line << ": a row, not a define";
}

TEST(CaseFile, ADifferenceShowsItsFirstByteAndAWindowOfEachSide) {
  EXPECT_EQ(cases::difference("same", "same"), "");
  EXPECT_EQ(cases::difference("", "x"), "at byte 0: got \"\" (0 bytes), expected \"x\" (1 bytes)");
  EXPECT_EQ(cases::difference("ab\r\n", "ab"), "at byte 2: got \"ab\\r\\n\" (4 bytes), expected \"ab\" (2 bytes)");
  // Far into a long text: 16 bytes before the place, 32 from it.
  const std::string agreed(100, 'a');
  EXPECT_EQ(cases::difference(agreed + "X" + std::string(50, 'b'), agreed + "Y"),
            "at byte 100: got ...\"" + std::string(16, 'a') + "X" + std::string(31, 'b') +
                "\"... (151 bytes), expected ...\"" + std::string(16, 'a') + "Y\" (101 bytes)");
}

TEST(CaseFile, QuotedShowsEveryByte) {
  EXPECT_EQ(cases::escaped("a\r\n\t\\\"\x01\xFF"), "\"a\\r\\n\\t\\\\\\\"\\x01\\xFF\"");
}

}  // namespace
