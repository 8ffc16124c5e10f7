// SPDX-License-Identifier: ISC
#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/argument_word.hpp"
#include "common/decimal.hpp"
#include "common/output.hpp"
#include "common/stack_guard.hpp"
#include "common/value.hpp"
#include "exec_stack.hpp"
#include "system/system.hpp"

#include "exp_operators.hpp"

namespace {

using common::Value;

// The operation of each binary operator that a program reads.
Value operation(char op, Value a, Value b) {
  switch (op) {
    case '+':
      return common::add(a, b);
    case '-':
      return common::subtract(a, b);
    case '*':
      return common::multiply(a, b);
    case '/':
      return common::divide(a, b);
  }
  ADD_FAILURE() << "no operation for the operator " << op;
  return 0;
}

struct OperationRow {
  char op;
  Value a, b, want;
};
// The most negative value and -1 are the wrapping edge of every operator, so
// each has a row of them.
constexpr OperationRow operation_rows[] = {
    {'+', INT32_MAX, 1, INT32_MIN},
    {'+', INT32_MIN, -1, INT32_MAX},
    {'-', INT32_MIN, 1, INT32_MAX},
    {'-', INT32_MIN, -1, -2147483647},
    {'*', 65536, 65536, 0},
    {'*', 46341, 46341, -2147479015},
    {'*', INT32_MIN, -1, INT32_MIN},
    {'/', -7, 2, -3},
    {'/', 7, -2, -3},
    {'/', -7, -2, 3},
    {'/', INT32_MIN, -1, INT32_MIN},
    {'/', INT32_MIN, 1, INT32_MIN},
};

TEST(Value, WrapsAndTruncates) {
  for (const OperationRow& r : operation_rows)
    EXPECT_EQ(operation(r.op, r.a, r.b), r.want) << r.a << " " << r.op << " " << r.b;
  EXPECT_EQ(common::negate(INT32_MIN), INT32_MIN);
  EXPECT_EQ(common::negate(5), -5);
  EXPECT_EQ(common::append_digit(214748364, 8), INT32_MIN);
}

TEST(Value, EveryOperatorOfExpHasARowOfItsWrappingEdge) {
  const std::string operators = exp_binary_operators();
  for (const char op : operators)
    EXPECT_TRUE(std::any_of(std::begin(operation_rows), std::end(operation_rows),
                            [op](const OperationRow& r) { return r.op == op && r.a == INT32_MIN && r.b == -1; }))
        << "no row of " << INT32_MIN << " " << op << " -1 in operation_rows";
}

TEST(Decimal, WritesDigitsAndSignOnly) {
  struct Row {
    Value v;
    const char* text;
  } rows[] = {{0, "0"}, {7, "7"}, {-1, "-1"}, {10, "10"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const Row& r : rows) EXPECT_EQ(common::decimal(r.v).view(), r.text);
}

TEST(RuntimeError, ReportForm) {
  EXPECT_EQ(common::runtime_error_text(200, {0x0001'0094}).view(), "Runtime error 200 at 0001:0094.\r\n");
  EXPECT_EQ(common::runtime_error_text(9, {0xABCD'00EF}).view(), "Runtime error 009 at ABCD:00EF.\r\n");
}

TEST(ArgumentWord, FirstRunOfCodesAbove32) {
  struct Row {
    std::vector<std::string> arguments;
    const char* word;
  } rows[] = {
      {{}, ""},
      {{""}, ""},
      {{"7+1 2"}, "7+1"},
      {{"", " \t",
        "\x01\x1F"
        "5x\x7F\xFF junk"},
       "5x\x7F\xFF"},
      {{"  ", "a"}, "a"},
      {{"a\x20"
        "b"},
       "a"},
  };
  for (const Row& r : rows) {
    std::vector<char*> argv{const_cast<char*>("prog")};
    for (const std::string& a : r.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    EXPECT_EQ(common::argument_word(common::arguments_of(static_cast<int>(argv.size()), argv.data())), r.word);
  }
  EXPECT_TRUE(common::arguments_of(0, nullptr).empty()) << "no arguments at all, not even the name";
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
      EXPECT_EQ(common::word_length(text.c_str()), want) << "a C string, byte " << b << " at " << at;
    }
  }
  EXPECT_EQ(common::word_length(std::string_view("abcdefghijklmnopq")), 17U);
  EXPECT_EQ(common::word_length(std::string_view("")), 0U);
  EXPECT_EQ(common::word_length("abcdefghijklmnopq"), 17U);
  EXPECT_EQ(common::word_length(""), 0U);
}

// Over POSIX's pipes and error numbers; the Windows boundary has its own
// (tests/windows/windows_test.cpp).
#if !defined(_WIN32)
TEST(WriteAll, WritesToThePipeAndReportsTheSystemsError) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(common::write_all(fds[1], {"ab", "", "c"}), 0);
  char got[4] = {};
  ASSERT_EQ(read(fds[0], got, 3), 3);
  EXPECT_STREQ(got, "abc");
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(common::write_all(fds[1], {"x"}), EBADF);
  EXPECT_EQ(common::write_all(fds[1], {""}), 0) << "nothing to write is no failure";
}
#endif

// A call with more pieces than write_all holds does not compile, nor one of
// write_or_report: whether a call of count pieces would.
template <std::size_t count>
constexpr bool write_all_takes = requires(const std::string_view (&pieces)[count]) {
  common::write_all(1, pieces);
};
template <std::size_t count>
constexpr bool write_or_report_takes = requires(const std::string_view (&pieces)[count]) {
  common::write_or_report(pieces, {0});
};
static_assert(write_all_takes<common::max_pieces> && !write_all_takes<common::max_pieces + 1>);
static_assert(write_or_report_takes<common::max_pieces> && !write_or_report_takes<common::max_pieces + 1>);

// Stand-ins for the write and wait calls that play a script: each write takes
// the next result, a count of bytes to take (as far as there are) or minus an
// error number, and what it takes is appended to written; each wait takes the
// next of waits, 0 or minus an error number, and notes the delay it was asked
// to sleep first.
struct Script {
  std::vector<std::intptr_t> results;
  std::vector<int> waits;
  std::size_t calls = 0;
  std::size_t waited = 0;
  std::string written;
  std::string to_stdout, to_stderr;  // the same bytes, by descriptor
  std::vector<int> delays;
  std::vector<int> counts;  // the pieces handed to each write
};
Script script;

int scripted_wait(int, int delay_ms) {
  const int result = script.waited < script.waits.size() ? script.waits[script.waited] : 0;
  ++script.waited;
  script.delays.push_back(delay_ms);
  return result;
}

std::intptr_t scripted_write(int fd, const sys::Piece* pieces, int count) {
  const std::intptr_t result = script.calls < script.results.size() ? script.results[script.calls] : 1000;
  ++script.calls;
  script.counts.push_back(count);
  std::intptr_t left = result;
  for (int i = 0; i < count && left > 0; ++i) {
    const std::size_t take = std::min(pieces[i].size, static_cast<std::size_t>(left));
    script.written.append(pieces[i].data, take);
    (fd == 2 ? script.to_stderr : script.to_stdout).append(pieces[i].data, take);
    left -= static_cast<std::intptr_t>(take);
  }
  return result < 0 ? result : result - left;
}

TEST(WriteAll, WritesTheRestAfterAPartAndRetriesAnInterruption) {
  struct Row {
    std::vector<std::intptr_t> results;
    int code;
    const char* written;
    std::size_t calls;
    std::vector<int> waits = {};
    std::size_t waited = 0;
  } rows[] = {
      {{7}, 0, "abcdefg", 1},
      {{2, 5}, 0, "abcdefg", 2},                 // a part of the first piece
      {{3, 1, 3}, 0, "abcdefg", 3},              // a whole piece, then parts of the next
      {{1, 1, 1, 1, 1, 1, 1}, 0, "abcdefg", 7},  // a byte at a time
      {{-EINTR, -EINTR, 7}, 0, "abcdefg", 3},    // interrupted before anything was written
      {{4, -EINTR, 3}, 0, "abcdefg", 3},
      {{0}, 101, "", 1},  // no progress at all
      {{3, 0}, 101, "abc", 2},
      {{-ENOSPC}, ENOSPC, "", 1},
      {{5, -EFBIG}, EFBIG, "abcde", 2},  // a file-size limit after a part
      {{-EPIPE}, EPIPE, "", 1},
      {{-255}, 255, "", 1},
      {{-256}, 101, "", 1},  // an error number no exit status can carry
      {{-100000}, 101, "", 1},
      // A full non-blocking descriptor: wait, then go on; only the wait's own
      // failure ends the write, and an interrupted wait is made again.
      {{-EAGAIN, 7}, 0, "abcdefg", 2, {0}, 1},
      {{2, -EAGAIN, -EAGAIN, 5}, 0, "abcdefg", 4, {0, 0}, 2},
      {{-EAGAIN, 3, -EAGAIN, 4}, 0, "abcdefg", 4, {0, 0}, 2},
      {{-EAGAIN, -EAGAIN, 7}, 0, "abcdefg", 3, {-EINTR, 0}, 2},
      {{4, -EAGAIN, -EPIPE}, EPIPE, "abcd", 3, {0}, 1},
      {{4, -EAGAIN}, ENOMEM, "abcd", 2, {-ENOMEM}, 1},
  };
  for (const Row& r : rows) {
    script = {r.results, r.waits, 0, 0, "", "", "", {}, {}};
    const std::string at = ::testing::PrintToString(r.results) + " waits " + ::testing::PrintToString(r.waits);
    EXPECT_EQ(common::write_all(1, {"abc", "", "defg"}, scripted_write, scripted_wait), r.code) << at;
    EXPECT_EQ(script.written, r.written) << at;
    EXPECT_EQ(script.calls, r.calls) << at;
    EXPECT_EQ(script.waited, r.waited) << at;
  }
}

// As many pieces as write_all holds, which no caller passes: every one goes
// to the first write, and the rest of any after it.
TEST(WriteAll, TakesExactlyAsManyPiecesAsItHolds) {
  static_assert(common::max_pieces == 4, "the pieces below are max_pieces");
  struct Row {
    std::vector<std::intptr_t> results;
    std::vector<int> counts;
  } rows[] = {
      {{8}, {4}},
      {{3, 5}, {4, 3}},              // a part of the second piece
      {{7, 1}, {4, 1}},              // all but the last piece's last byte
      {{2, 2, 2, 2}, {4, 3, 2, 1}},  // a piece at a time
  };
  for (const Row& r : rows) {
    script = {r.results, {}, 0, 0, "", "", "", {}, {}};
    const std::string at = ::testing::PrintToString(r.results);
    EXPECT_EQ(common::write_all(1, {"ab", "cd", "ef", "gh"}, scripted_write, scripted_wait), 0) << at;
    EXPECT_EQ(script.written, "abcdefgh") << at;
    EXPECT_EQ(script.counts, r.counts) << at;
  }
}

// The report goes where it can be seen: standard output where it takes the
// whole report, else all of it to standard error; the status is the code
// whatever becomes of the report.
TEST(RuntimeError, TheWholeReportGoesToStandardErrorWhereStandardOutputFails) {
  const std::string report = "Runtime error 032 at 0001:0020.\r\n";
  struct Row {
    std::vector<std::intptr_t> results;  // the writes', in order, standard output's first
    const char* to_stdout;
    std::string to_stderr;
  } rows[] = {
      {{1000}, "Runtime error 032 at 0001:0020.\r\n", ""},
      {{-EPIPE, 1000}, "", report},
      {{-EBADF, 1000}, "", report},
      {{0, 1000}, "", report},                     // no progress on standard output
      {{10, -EFBIG, 1000}, "Runtime er", report},  // a part reached standard output
      {{-EAGAIN, -EPIPE, 1000}, "", report},       // failed after a wait
      {{-EPIPE, -EBADF}, "", ""},                  // nothing more is tried
      {{-EPIPE, 5, -ENOSPC}, "", "Runti"},
  };
  for (const Row& r : rows) {
    script = {r.results, {}, 0, 0, "", "", "", {}, {}};
    const std::string at = ::testing::PrintToString(r.results);
    EXPECT_EQ(common::runtime_error(32, {0x0001'0020}, scripted_write, scripted_wait), 32) << at;
    EXPECT_EQ(script.to_stdout, r.to_stdout) << at;
    EXPECT_EQ(script.to_stderr, r.to_stderr) << at;
  }
}

TEST(WriteAll, BacksOffWhereTheWaitSaysRoomAndTheWriteRefusesIt) {
  // The first wait after a refusal sleeps not at all; each refusal just after
  // a wait doubles the sleep, up to the most; a write that takes bytes ends
  // the back-off, and an interrupted write keeps it.
  constexpr int most = common::max_back_off_ms;
  const std::intptr_t again = -EAGAIN;
  struct Row {
    std::vector<std::intptr_t> results;
    std::vector<int> delays;
  } rows[] = {
      {{again, 7}, {0}},
      {{again, again, again, again, 7}, {0, 1, 2, 4}},
      {{again, again, again, 3, again, again, 4}, {0, 1, 2, 0, 1}},
      {{again, again, -EINTR, again, 7}, {0, 1, 2}},
      {{again, again, again, again, again, again, again, again, again, again, again, 7},
       {0, 1, 2, 4, 8, 16, 32, 64, most, most, most}},
  };
  for (const Row& r : rows) {
    script = {r.results, {}, 0, 0, "", "", "", {}, {}};
    EXPECT_EQ(common::write_all(1, {"abc", "", "defg"}, scripted_write, scripted_wait), 0);
    EXPECT_EQ(script.delays, r.delays) << ::testing::PrintToString(r.results);
  }
}

TEST(WriteAll, FailureCodesFitAnExitStatus) {
  // INTPTR_MIN + 27: an error whose low 32 bits alone would be a code, where
  // intptr_t is wider than that.
  const std::intptr_t errors[] = {0, 1, 27, 255, 256, 512, -1, INTPTR_MIN + 27, INTPTR_MAX};
  for (std::intptr_t error : errors)
    EXPECT_EQ(common::failure_code(error), error >= 1 && error <= 255 ? error : 101) << error;
}

TEST(StackGuard, FloorLeavesTheMarginAboveTheLimit) {
  constexpr std::uintptr_t top = 0x7ffd'0000;  // an address that a pointer of any width holds
  struct Row {
    std::uintptr_t top;
    std::size_t limit;
    std::uintptr_t floor;
    const char* why;
  } rows[] = {
      {top, 64 * 1024, top - 64 * 1024 + common::stack_margin, "a limit"},
      {top, 0, UINTPTR_MAX, "no limit known: no room for any level"},
      {top, SIZE_MAX, 0, "no limit: no floor"},
      {top, 1024, top - 1024 + common::stack_margin, "a limit under the margin: the floor above the top"},
      {32 * 1024, 64 * 1024, 0, "a limit below address 0: no floor"},
      {64 * 1024, 64 * 1024, common::stack_margin, "a stack down to address 0, as WebAssembly's: the margin above it"},
  };
  for (const Row& r : rows) EXPECT_EQ(common::stack_floor_for(r.top, r.limit), r.floor) << r.why;
}

TEST(StackGuard, RefusesEveryFrameBelowTheFloor) {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  EXPECT_TRUE(common::StackGuard{}.has_room()) << "no floor: room everywhere";
  EXPECT_TRUE(common::StackGuard{here - 64 * 1024}.has_room());
  EXPECT_FALSE(common::StackGuard{here + 64 * 1024}.has_room());
}

TEST(StackGuard, TheThreadsFloorIsFoundWhenALevelFirstAsks) {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  const bool room = common::stack_floor() < here;
  common::StackGuard guard = common::StackGuard::of_this_thread();
  EXPECT_EQ(guard.has_room(), room);
  EXPECT_EQ(guard.has_room(), room) << "asked again, with the floor found";
}

TEST(StackGuard, TheTopIsTheEndOfTheFileNameRoundedUpTo16) {
  constexpr std::uintptr_t page = 0x7ffd'0000;
  struct Row {
    std::uintptr_t name_end;
    const char* kernel;
  } rows[] = {
      {page - 8, "a 64-bit kernel, under a 64-bit program or a 32-bit one"},
      {page - 4, "a 32-bit kernel"},
  };
  for (const Row& r : rows) EXPECT_EQ(sys::stack_top_above(r.name_end), page) << r.kernel;
}

TEST(StackGuard, ThisProcessesFramesLieBetweenItsFloorAndItsTop) {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  const sys::StackBounds bounds = sys::stack_bounds();
  const std::uintptr_t top = bounds.top;
#if defined(__linux__)
  ASSERT_NE(top, 0U) << "Linux always says where exec put the file name";
#elif defined(_WIN32)
  ASSERT_NE(top, 0U) << "Windows always knows the thread's stack";
#else
  if (top == 0) GTEST_SKIP() << "the system does not say where the stack ends";
#endif
  EXPECT_GT(top, here);
#if defined(__linux__)
  // Linux shows it: the top is the end of the stack's mapping.
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.ends_with("[stack]")) {
      EXPECT_EQ(top, std::stoull(line.substr(line.find('-') + 1), nullptr, 16)) << line;
    }
  }
#endif
  const std::uintptr_t floor = common::stack_floor();
  if (floor != 0) {
    EXPECT_LT(floor, here);
  }
}

}  // namespace
