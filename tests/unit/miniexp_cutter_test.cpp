// SPDX-License-Identifier: ISC
// miniexp's cutter: against the words of a case table, and against its plain
// twin at every alignment of the line.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/laid_out_arguments.hpp"
#include "../support/plain_twins.hpp"
#include "../support/row_test.hpp"
#include "miniexp/command_line.hpp"

namespace {

using Arguments = std::vector<std::string>;

// Each R of a shape becomes a run of ordinary bytes. The bytes of a run
// differ from their neighbours, and each run starts where the last one
// stopped, so a byte copied to the wrong place, or a block copied short,
// changes the word.
Arguments expand(const Arguments& shape, std::size_t run_length) {
  static const std::string ordinary = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-*/()";
  std::size_t next = 0;
  Arguments arguments;
  for (const std::string& s : shape) {
    std::string a;
    for (const char c : s) {
      if (c != 'R') {
        a += c;
        continue;
      }
      for (std::size_t i = 0; i < run_length; ++i) a += ordinary[next++ % ordinary.size()];
    }
    arguments.push_back(a);
  }
  return arguments;
}

std::string describe(const Arguments& arguments) {
  std::string text;
  for (const std::string& a : arguments) text += " " + cases::escaped(a);
  return text;
}

// A row is arguments | word: the word the cutter cuts from the arguments as
// exec lays them out. The twin is held to the table too, so that it is not
// only simple but right.
const bool word_rows = cases::register_table(CASE_DIR "miniexp_words.cases", [](const cases::Row& row) {
  const cases::LaidOutArguments line(row.fields(0), 0);
  cases::Differences d(row);
  d.compare("word", cases::escaped(miniexp_core::first_word(line.arguments())), cases::escaped(row.joined(1)));
  d.compare("the twin's word", cases::escaped(twins::first_word(row.fields(0))), cases::escaped(row.joined(1)));
  d.report(describe(row.fields(0)));
});

TEST(MiniexpCutter, AnArgumentThatDoesNotFollowOnEndsTheLine) {
  // The second argument starts one byte after the NUL that ends the first.
  char line[] = "\"1\0_+2\"";
  char* const arguments[] = {line, line + 4, nullptr};
  EXPECT_EQ(miniexp_core::first_word(std::span(arguments, 2)), "1");
}

TEST(MiniexpCutter, MatchesItsPlainTwinAtEveryOffsetOfTheLine) {
  const std::vector<Arguments> shapes = {
      {"R"},
      {"R R"},
      {"  R\tR"},
      {"R", "R"},           // the joining space ends an unquoted word
      {"R\\\"R"},           // a \" moves the rest of the word
      {"R\\\"R\\\"R"},      // and each further one moves it again
      {"\\\"\\\"R"},        // one after another, at the word's start
      {"R\\\"R", "R"},      // a moved word that the joining space ends
      {"R\\\"R R"},         // and one that a blank ends
      {"R\\\"R\"R"},        // and one that a quote mark ends
      {"R\\R\\\"R\\R"},     // backslashes without a quote mark are bytes
      {"R\\", "\"R\""},     // even where a quote mark follows the join
      {"\"R R\""},          // quoted blanks belong to the word
      {"\"R", "R", "R\""},  // and so do joining spaces
      {"\"R\\\"R", "R\\\"R\" R"},
      {"\"\\\"R", "R", "R", "R", "R\\\"R\""},
      {"\\\"R\\R\\R\\R\\R\\R"},  // a moved word with a backslash in every block
      {"\"\"R"},                 // quotes around nothing make no word
      {"\"\" \"\"", "R"},
      {"\"R"},  // quoting to the end of the line
  };
  for (const std::size_t length : {1U, 7U, 8U, 9U, 15U, 16U, 17U, 31U, 32U, 33U, 47U, 48U, 49U, 63U, 64U, 65U}) {
    for (const Arguments& shape : shapes) {
      const Arguments arguments = expand(shape, length);
      const std::string want = twins::first_word(arguments);
      for (std::size_t offset = 0; offset < 16; ++offset) {
        cases::LaidOutArguments line(arguments, offset);
        const std::string got(miniexp_core::first_word(line.arguments()));
        EXPECT_EQ(cases::escaped(got), cases::escaped(want)) << "offset " << offset << ":" << describe(arguments);
        EXPECT_TRUE(line.guards_intact()) << "offset " << offset << ":" << describe(arguments);
      }
    }
  }
}

}  // namespace
