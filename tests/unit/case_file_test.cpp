// SPDX-License-Identifier: ISC
#include "../support/case_file.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "../support/row_test.hpp"

namespace {

// One text of six lines carries two rows. The comment, the define and the blank line yield no row,
// yet they still count towards the line numbers checked below.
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
  // Quoted and bare text that touch make one field, so c"d" reads as cd, while the space before it
  // ends the field "a b".
  EXPECT_EQ(first.fields(0), (cases::Fields{"a b", "cd"}));
  EXPECT_EQ(first.joined(1), "1");
  // Pieces join with nothing between them. A count repeats quoted text or a defined name, but the
  // bare 2*3 stays as written, and the | inside quotes does not start a column.
  EXPECT_EQ(first.joined(2), "xxx\r\n\xE9\"|\r\n\r\n2*3");
  // The row has columns 0 to 2 only; asking for one past the end gives empty text.
  EXPECT_EQ(first.joined(3), "");

  const cases::Row& second = file.rows[1];
  EXPECT_EQ(second.line, 5);
  EXPECT_TRUE(second.fields(0).empty());
  EXPECT_EQ(second.joined(2), "joined");
}

TEST(CaseFile, StandaloneCountRepeatsTheFieldBefore) {
  // A count that touches its text lengthens that field, "ab"*2 giving abab; one set apart by a
  // space adds whole copies, so "c" *3 gives three fields.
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
    // create_directory returns false for a name already there, so another is drawn and the folder
    // is sure to be new.
    do {
      made = temporary / ("case_file_test_" + std::to_string(random()));
    } while (!std::filesystem::create_directory(made));
    // Forward slashes and a closing slash let the tests build the expected paths by plain
    // concatenation.
    path = made.generic_string() + "/";
  }
  ~Folder() { std::filesystem::remove_all(path); }
  void write(const std::string& file, const std::string& text) const {
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight after.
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
  EXPECT_EQ(file.rows[1].at(), folder.path + "shared.cases:2");
  EXPECT_EQ(file.rows[2].at(), folder.path + "main.cases:3");
  EXPECT_EQ(file.rows[0].table(), "main");
  EXPECT_EQ(file.rows[1].table(), "shared");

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

// A comment directly above a row heads it and the rows after it, with
// defines between or not; one behind a blank line heads nothing. A row is
// named by its heading's first clause and its place among the rows of that
// name in its file, which counts on under a later heading of that name.
TEST(CaseFile, ARowIsNamedByItsHeading) {
  Folder folder;
  folder.write("shared.cases", "# Shared rows, first\n1 | 0\n");
  folder.write("main.cases",
               "# The table's own comment\n"
               "\n"
               "1 | 0\n"
               "# Arithmetic, precedence and associativity\n"
               "# (a second line)\n"
               "define x = 1\n"
               "1 | 0\n"
               "\n"
               "1 | 0\n"
               "include \"shared.cases\"\n"
               "1 | 0\n"
               "# The bound on open groups: 1,000 pass\n"
               "1 | 0  # a comment behind a row heads nothing\n"
               "# Arithmetic, precedence and associativity, again\n"
               "1 | 0\n"
               "# A ')' that closes no group ends the evaluation of the text there\n"
               "1 | 0\n"
               "# -v NAME's word; and more\n"
               "1 | 0\n");
  const cases::CaseFile file = cases::read_case_file(folder.path + "main.cases");
  ASSERT_EQ(file.error, "");
  std::vector<std::string> names;
  for (const cases::Row& row : file.rows) names.push_back(row.table() + "." + row.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "main.row/1", "main.Arithmetic_precedence_and_associativity/1",
                       "main.Arithmetic_precedence_and_associativity/2", "shared.Shared_rows_first/1",
                       "main.Arithmetic_precedence_and_associativity/3", "main.The_bound_on_open_groups/1",
                       "main.Arithmetic_precedence_and_associativity/4",
                       "main.A_that_closes_no_group_ends_the_evaluation/1", "main.v_NAMEs_word/1"}));
}

// A define's bytes in a column are known by the define's name, file and
// line, those of a define inside it too, wherever they stand.
TEST(CaseFile, AColumnKnowsTheDefinesItsBytesCameFrom) {
  Folder folder;
  folder.write("texts.cases",
               "# texts\n"
               "define line_1 = \"a\\r\\n\"\n"
               "define line_2 = \"bc\\r\\n\"\n"
               "define usage = line_1 line_2\n");
  folder.write("table.cases",
               "include \"texts.cases\"\n"
               "define report = \"Error \"usage\n"
               "1 | \"<\" report \">\" | x usage*2 | line_1 *2\n");
  const cases::CaseFile file = cases::read_case_file(folder.path + "table.cases");
  ASSERT_EQ(file.error, "");
  const cases::Row& row = file.rows[0];
  const std::string texts = folder.path + "texts.cases";
  const std::string table = folder.path + "table.cases";
  ASSERT_EQ(row.joined(1), "<Error a\r\nbc\r\n>");
  EXPECT_TRUE(row.defines_at(0, 0).empty());
  EXPECT_TRUE(row.defines_at(1, 0).empty());  // the "<" of the row's own
  const auto described = [](const std::vector<cases::Origin>& origins) {
    std::string text;
    for (const cases::Origin& o : origins)
      text += o.name + "@" + o.file.substr(o.file.find_last_of('/') + 1) + ":" + std::to_string(o.line) + "[" +
              std::to_string(o.begin) + "," + std::to_string(o.end) + ") ";
    return text;
  };
  EXPECT_EQ(described(row.defines_at(1, 1)), "report@table.cases:2[1,14) ");
  EXPECT_EQ(described(row.defines_at(1, 10)),
            "line_2@texts.cases:3[10,14) usage@texts.cases:4[7,14) report@table.cases:2[1,14) ");
  EXPECT_TRUE(row.defines_at(1, 14).empty());  // the ">"
  // Each copy of a repeated define, and of a repeated field, is its own.
  EXPECT_EQ(described(row.defines_at(2, 8)), "line_1@texts.cases:2[8,11) usage@texts.cases:4[8,15) ");
  EXPECT_EQ(described(row.defines_at(3, 4)), "line_1@texts.cases:2[3,6) ");
  // At the end of the text, the defines that end there: the expected text is
  // shorter than what was got.
  EXPECT_EQ(described(row.defines_at(3, 6)), "line_1@texts.cases:2[3,6) ");
  EXPECT_EQ(texts, row.origins[1][1].file);
  EXPECT_EQ(table, row.file);
}

// A row that differs fails once, at its own file and line, with each way it
// differs in the table's words, and the define that the expected bytes came
// from where they differ.
TEST(CaseFile, ARowThatDiffersFailsOnceAtItsLine) {
  const cases::CaseFile file = cases::parse_cases(
      "define usage_1 = \"Usage:\\r\\n\"\n"
      "define usage = usage_1 \"  exp\\r\\n\"\n"
      "\n"
      "# Values\n"
      "\"1+2\" | value | 5 | usage\n",
      "", "table.cases");
  testing::TestPartResultArray results;
  {
    const testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    cases::Differences d(file.rows[0]);
    d.compare("outcome", "value", 1);
    d.compare("value", "6", 2);
    d.compare_bytes("standard error", "Usage:\r\n  EXP\r\n", 3);
    d.report("\"1+2\"");
    cases::Differences same(file.rows[0]);
    same.compare("value", "5", 2);
    same.compare_bytes("standard error", "Usage:\r\n  exp\r\n", 3);
    same.report("nothing differs");
  }
  ASSERT_EQ(results.size(), 1);
  const testing::TestPartResult& failure = results.GetTestPartResult(0);
  EXPECT_EQ(failure.file_name(), std::string("table.cases"));
  EXPECT_EQ(failure.line_number(), 5);
  EXPECT_EQ(std::string(failure.message()),
            "Failed\n"
            "\"1+2\"\n"
            "  value: got 6, expected 5\n"
            "  standard error: from byte 10, got \"Usage:\\r\\n  EXP\\r\\n\" (15 bytes), expected "
            "\"Usage:\\r\\n  exp\\r\\n\" (15 bytes)\n"
            "    expected bytes 0 to 15 are the define usage at table.cases:2");
}

TEST(CaseFile, ANameDefinedTwiceIsAnError) {
  // Even an equal value is refused, and the line reported is that of the second define.
  EXPECT_EQ(cases::parse_cases("define a = \"1\"\n\ndefine a = \"1\"\n").error, "line 3: 'a' is defined twice");
  // The copy behind an include counts as much as one in the file itself.
  Folder folder;
  folder.write("texts.cases", "define usage = \"new\"\n");
  folder.write("table.cases", "define usage = \"stale\"\ninclude \"texts.cases\"\n");
  // The include is read after the table's own define, so the fault falls on the included file's
  // line.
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
  EXPECT_EQ(cases::difference("", "x"), "from byte 0, got \"\" (0 bytes), expected \"x\" (1 bytes)");
  EXPECT_EQ(cases::difference("ab\r\n", "ab"), "from byte 2, got \"ab\\r\\n\" (4 bytes), expected \"ab\" (2 bytes)");
  // Far into a long text: 16 bytes before the place, 32 from it.
  const std::string agreed(100, 'a');
  EXPECT_EQ(cases::difference(agreed + "X" + std::string(50, 'b'), agreed + "Y"),
            "from byte 100, got ...\"" + std::string(16, 'a') + "X" + std::string(31, 'b') +
                "\"... (151 bytes), expected ...\"" + std::string(16, 'a') + "Y\" (101 bytes)");
}

TEST(CaseFile, QuotedShowsEveryByte) {
  EXPECT_EQ(cases::escaped("a\r\n\t\\\"\x01\xFF"), "\"a\\r\\n\\t\\\\\\\"\\x01\\xFF\"");
}

}  // namespace
