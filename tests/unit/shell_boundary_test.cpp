// SPDX-License-Identifier: ISC
// The system boundary inside a shell (src/shell), with this test as the
// shell: a call that a trap makes in the middle of another (zsh runs its
// traps inside its signal handler) keeps the other's capture and signal
// state apart and gives them back, and every block of memory a call takes
// comes from the shell's heap and goes back to it.
#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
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
  const exptools_shell::CallState none = exptools_shell::begin_call(&outer);
  ASSERT_EQ(put(1, "x"), 1);
  const exptools_shell::CallState interrupted = exptools_shell::begin_call(&inner);
  ASSERT_EQ(put(1, "y"), 1);
  exptools_shell::end_call(interrupted);
  ASSERT_EQ(put(1, "z"), 1);
  exptools_shell::end_call(none);
  EXPECT_STREQ(outer.c_str(), "xz");
  EXPECT_STREQ(inner.c_str(), "y");
}

TEST(ShellBoundary, ACallInsideAnotherGivesTheShellItsWriteSignalsBack) {
  ASSERT_FALSE(blocked(SIGPIPE));
  ASSERT_FALSE(blocked(SIGXFSZ));
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const exptools_shell::CallState none = exptools_shell::begin_call(nullptr);
  sys::ignore_write_signals();
  ASSERT_EQ(put(ends[1], "a"), 1);
  EXPECT_TRUE(blocked(SIGPIPE)) << "the call's writes raise no signal";
  const exptools_shell::CallState interrupted = exptools_shell::begin_call(nullptr);
  sys::ignore_write_signals();
  ASSERT_EQ(put(ends[1], "b"), 1);
  exptools_shell::end_call(interrupted);
  EXPECT_TRUE(blocked(SIGPIPE)) << "the inner call unblocked what the outer one still writes under";
  exptools_shell::end_call(none);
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
    const exptools_shell::CallState none = exptools_shell::begin_call(&capture);
    ASSERT_EQ(put(1, long_word), 1000);
    ASSERT_EQ(put(1, long_word), 1000);
    exptools_shell::end_call(none);
    EXPECT_EQ(std::string(capture.c_str()), long_word + long_word);
  }
  EXPECT_GE(blocks_taken - taken, 2) << "the line and the capture";
  EXPECT_EQ(blocks_given_back - given_back, blocks_taken - taken);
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
