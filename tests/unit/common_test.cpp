#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/argument_word.hpp"
#include "common/decimal.hpp"
#include "common/output.hpp"
#include "common/value.hpp"

namespace {

using common::Value;

TEST(Value, WrapsAndTruncates) {
  struct Row {
    Value got, want;
  } rows[] = {
      {common::add(INT32_MAX, 1), INT32_MIN},
      {common::subtract(INT32_MIN, 1), INT32_MAX},
      {common::multiply(65536, 65536), 0},
      {common::multiply(46341, 46341), -2147479015},
      {common::multiply(INT32_MIN, -1), INT32_MIN},
      {common::negate(INT32_MIN), INT32_MIN},
      {common::negate(5), -5},
      {common::divide(-7, 2), -3},
      {common::divide(7, -2), -3},
      {common::divide(-7, -2), 3},
      {common::divide(INT32_MIN, -1), INT32_MIN},
      {common::divide(INT32_MIN, 1), INT32_MIN},
      {common::append_digit(214748364, 8), INT32_MIN},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want);
}

TEST(Decimal, WritesDigitsAndSignOnly) {
  struct Row {
    Value v;
    const char* text;
  } rows[] = {{0, "0"}, {7, "7"}, {-1, "-1"}, {10, "10"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const Row& r : rows) EXPECT_EQ(common::decimal(r.v).view(), r.text);
}

TEST(RuntimeError, ReportForm) {
  EXPECT_EQ(common::runtime_error_text(200, {0x0001, 0x0094}).view(), "Runtime error 200 at 0001:0094.\r\n");
  EXPECT_EQ(common::runtime_error_text(9, {0xABCD, 0x00EF}).view(), "Runtime error 009 at ABCD:00EF.\r\n");
}

TEST(ArgumentWord, FirstRunOfCodesAbove32) {
  struct Row {
    std::vector<std::string> arguments;
    const char* word;
  } rows[] = {
      {{}, ""},
      {{""}, ""},
      {{"7+1 2"}, "7+1"},
      {{"", " \t", "\x01\x1F" "5x\x7F\xFF junk"}, "5x\x7F\xFF"},
      {{"  ", "a"}, "a"},
      {{"a\x20" "b"}, "a"},
  };
  for (const Row& r : rows) {
    std::vector<char*> argv{const_cast<char*>("prog")};
    for (const std::string& a : r.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    EXPECT_EQ(common::argument_word(static_cast<int>(argv.size()), argv.data()), r.word);
  }
}

TEST(ArgumentWord, WordLengthFindsTheFirstSeparatorAtEveryOffset) {
  // Every byte value, at every position of an eight-byte block and after it.
  for (int b = 0; b < 256; ++b) {
    for (std::size_t at = 0; at < 20; ++at) {
      std::string text(24, '\xFF');
      text[at] = static_cast<char>(b);
      text[at + 2] = ' ';  // a separator behind it must not matter
      const std::size_t want = b <= 32 ? at : at + 2;
      EXPECT_EQ(common::word_length(text), want) << "byte " << b << " at " << at;
    }
  }
  EXPECT_EQ(common::word_length("abcdefghijklmnopq"), 17U);
  EXPECT_EQ(common::word_length(""), 0U);
}

TEST(WriteAll, ReportsFailuresWithTheirCodes) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(common::write_all(fds[1], {"ab", "", "c"}), 0);
  char got[4] = {};
  ASSERT_EQ(read(fds[0], got, 3), 3);
  EXPECT_STREQ(got, "abc");

  // A pipe with room for less than is asked takes part of it: a short write.
  ASSERT_EQ(fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
  const std::string page(4096, 'x');
  while (write(fds[1], page.data(), page.size()) > 0) {
  }
  std::string drained(4096, '\0');
  ASSERT_EQ(read(fds[0], drained.data(), drained.size()), 4096);
  EXPECT_EQ(common::write_all(fds[1], {page, page}), common::short_write_code);

  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(common::write_all(fds[1], {"x"}), EBADF);
  EXPECT_EQ(common::write_all(fds[1], {""}), 0) << "nothing to write is no failure";
  EXPECT_EQ(common::write_all(1, {"a", "b", "c", "d", "e"}), EINVAL) << "more pieces than it can hold";
}

}  // namespace
