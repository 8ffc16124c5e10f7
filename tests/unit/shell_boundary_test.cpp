// SPDX-License-Identifier: ISC
// The system boundary inside a shell (src/shell), with this test as the
// shell: a call that a trap makes in the middle of another (zsh runs its
// traps inside its signal handler) keeps the other's capture and signal
// state apart and gives them back, and every block of memory a call takes
// comes from the shell's heap and goes back to it.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "shell/command_line.hpp"
#include "shell/shell_boundary.hpp"
#include "system/system.hpp"

namespace {

int blocks_taken = 0;
int blocks_given_back = 0;

// Writes the text to the descriptor as a program does, with one call.
std::intptr_t put(int fd, const std::string& text) {
  const sys::Piece piece{text.data(), text.size()};
  return sys::write(fd, &piece, 1);
}

bool blocked(int signal) {
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, signal) == 1;
}

TEST(ShellBoundary, ACallInsideAnotherKeepsTheOtherCaptureApart) {
  exptools_shell::Capture outer;
  exptools_shell::Capture inner;
  exptools_shell::CallState outer_call{.capture = &outer};
  exptools_shell::begin_call(outer_call);
  ASSERT_EQ(put(1, "x"), 1);
  exptools_shell::CallState inner_call{.capture = &inner};
  exptools_shell::begin_call(inner_call);
  ASSERT_EQ(put(1, "y"), 1);
  exptools_shell::end_call(inner_call);
  ASSERT_EQ(put(1, "z"), 1);
  exptools_shell::end_call(outer_call);
  EXPECT_STREQ(outer.c_str(), "xz");
  EXPECT_STREQ(inner.c_str(), "y");
}

TEST(ShellBoundary, ACallInsideAnotherGivesTheShellItsWriteSignalsBack) {
  ASSERT_FALSE(blocked(SIGPIPE));
  ASSERT_FALSE(blocked(SIGXFSZ));
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  exptools_shell::CallState outer_call;
  exptools_shell::begin_call(outer_call);
  sys::ignore_write_signals();
  ASSERT_EQ(put(ends[1], "a"), 1);
  EXPECT_TRUE(blocked(SIGPIPE)) << "the call's writes raise no signal";
  exptools_shell::CallState inner_call;
  exptools_shell::begin_call(inner_call);
  sys::ignore_write_signals();
  ASSERT_EQ(put(ends[1], "b"), 1);
  exptools_shell::end_call(inner_call);
  EXPECT_TRUE(blocked(SIGPIPE)) << "the inner call unblocked what the outer one still writes under";
  exptools_shell::end_call(outer_call);
  EXPECT_FALSE(blocked(SIGPIPE));
  EXPECT_FALSE(blocked(SIGXFSZ));
  close(ends[0]);
  close(ends[1]);
}

TEST(ShellBoundary, LongLinesAndCapturesTakeTheShellsHeap) {
  const int taken = blocks_taken;
  const int given_back = blocks_given_back;
  {
    const std::string long_word(1000, '1');
    const exptools_shell::CommandLine line("exp", [&long_word](const auto& each) { each(long_word.c_str()); });
    ASSERT_TRUE(line.laid_out());
    EXPECT_EQ(std::string(line.argv()[1]), long_word);
    exptools_shell::Capture capture;
    exptools_shell::CallState call{.capture = &capture};
    exptools_shell::begin_call(call);
    ASSERT_EQ(put(1, long_word), 1000);
    ASSERT_EQ(put(1, long_word), 1000);
    exptools_shell::end_call(call);
    EXPECT_EQ(std::string(capture.c_str()), long_word + long_word);
  }
  EXPECT_GE(blocks_taken - taken, 2) << "the line and the capture";
  EXPECT_EQ(blocks_given_back - given_back, blocks_taken - taken);
}

// Writes into a caller's buffers keep what fits as snprintf does, whatever
// the piece's length against the short copy's moves (1 to 3, 4 to 7, 8 to
// 16 bytes, then memcpy), the room left and the bytes kept before, in one
// piece or two; the bytes behind the room are never touched.
TEST(ShellBoundary, WritesIntoBuffersKeepWhatFits) {
  for (std::size_t size = 0; size <= 24; ++size) {
    for (std::size_t before = 0; before <= 3; ++before) {
      for (std::size_t length = 0; length <= 20; ++length) {
        for (const bool split : {false, true}) {
          std::string text;
          for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i);
          char out[32];
          std::memset(out, '#', sizeof out);
          exptools_shell::OutputBuffer buffers[2] = {{out, size}, {nullptr, 0}};
          exptools_shell::CallState call{.buffers = buffers};
          exptools_shell::begin_call(call);
          ASSERT_EQ(put(1, std::string(before, 'x')), static_cast<std::intptr_t>(before));
          if (split) {
            const sys::Piece pieces[2] = {{text.data(), length / 2}, {text.data() + length / 2, length - length / 2}};
            ASSERT_EQ(sys::write(1, pieces, 2), static_cast<std::intptr_t>(length));
          } else {
            ASSERT_EQ(put(1, text), static_cast<std::intptr_t>(length));
          }
          exptools_shell::end_call(call);

          const std::string all = std::string(before, 'x') + text;
          std::string want = all.substr(0, size == 0 ? 0 : std::min(all.size(), size - 1));
          if (size > 0) want += '\0';
          want += std::string(sizeof out - want.size(), '#');
          const std::string where = "room " + std::to_string(size) + ", " + std::to_string(before) + " kept, " +
                                    std::to_string(length) + (split ? " in two pieces" : " in one");
          EXPECT_EQ(std::string(out, sizeof out), want) << where;
          EXPECT_EQ(buffers[0].length, all.size()) << where;
        }
      }
    }
  }
}

TEST(ShellBoundary, WritesIntoBuffersTakeStandardOutputAndErrorAlone) {
  char out[8];
  char err[8];
  exptools_shell::OutputBuffer buffers[2] = {{out, sizeof out}, {err, sizeof err}};
  exptools_shell::CallState call{.buffers = buffers};
  exptools_shell::begin_call(call);
  EXPECT_EQ(put(2, "e"), 1);
  EXPECT_EQ(put(1, "o"), 1);
  EXPECT_EQ(put(0, "i"), -EBADF);
  EXPECT_EQ(put(3, "x"), -EBADF);
  exptools_shell::end_call(call);
  EXPECT_STREQ(out, "o");
  EXPECT_STREQ(err, "e");
}

}  // namespace

// This test is the shell: never interrupted, its heap the C library's,
// counted.
bool exptools_shell::shell_interrupted() { return false; }

void* exptools_shell::shell_allocate(std::size_t size) {
  ++blocks_taken;
  return std::malloc(size);
}

void* exptools_shell::shell_reallocate(void* block, std::size_t size) { return std::realloc(block, size); }

void exptools_shell::shell_free(void* block) {
  if (block != nullptr) ++blocks_given_back;
  std::free(block);
}
