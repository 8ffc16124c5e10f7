// SPDX-License-Identifier: ISC
// The Windows boundary: the program's name skipped on the command line, the
// codes that a failed write hands up and the exit statuses they become, the
// pieces of a write one WriteFile at a time, and writes through real handles.
#define WIN32_LEAN_AND_MEAN
#define _WIN32_WINNT 0x0602  // GetCurrentThreadStackLimits
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/case_file.hpp"
#include "common/output.hpp"
#include "common/stack_guard.hpp"
#include "system/system.hpp"
#include "windows.hpp"

namespace {

// The code that the stand-in write fails with, and the calls made of it.
std::uint32_t failing_code = 0;
int calls = 0;

TEST(WindowsCommandLine, TheProgramsNameIsSkippedAsWindowsSkipsIt) {
  const cases::CaseFile file = cases::read_case_file(CASE_DIR "program_names.cases");
  ASSERT_EQ(file.error, "");
  ASSERT_FALSE(file.rows.empty());
  for (const cases::Row& row : file.rows) {
    std::string line = row.joined(0);
    const char* rest = sys::windows::after_program_name(line.data());
    EXPECT_EQ(cases::escaped(rest), cases::escaped(row.joined(1))) << "program_names.cases:" << row.line;
  }
}

TEST(WindowsWrite, AFailedWritesCodeIsItsStatusWhereOneCanCarryIt) {
  struct Row {
    std::uint32_t code;
    int status;
    const char* what;
  } rows[] = {
      {ERROR_INVALID_HANDLE, 6, "no standard output"},
      {ERROR_DISK_FULL, 112, "a full disk"},
      {ERROR_NO_DATA, 232, "a pipe whose reader has gone, on Windows"},
      {ERROR_PIPE_NOT_CONNECTED, 233, "a pipe whose reader has gone, under Wine"},
      {255, 255, "the highest code a status carries"},
      {256, 101, "a code above 255"},
      {ERROR_ACCESS_DENIED, 5, "a handle not open for writing"},
      {0xFFFF'FFFF, 101, "the highest code"},
      {0, 101, "a failure without a code: no progress"},
      // Codes that are POSIX's "try again" above the boundary: never made again.
      {4, 101, "ERROR_TOO_MANY_OPEN_FILES, EINTR's number"},
      {11, 101, "ERROR_BAD_FORMAT, EAGAIN's number"},
      {140, 101, "ERROR_SUBST_TO_JOIN, EWOULDBLOCK's number here"},
  };
  for (const Row& r : rows) {
    // Through the writer above the boundary, which makes a write again
    // where it reads "try again": the second call would succeed.
    failing_code = r.code;
    calls = 0;
    const auto fail_once = [](int, const sys::Piece*, int) -> std::intptr_t {
      return ++calls == 1 ? sys::windows::failed_write(failing_code) : 1;
    };
    EXPECT_EQ(common::write_all(1, {"x"}, fail_once), r.status) << r.what;
    EXPECT_EQ(calls, 1) << r.what << ": the write was made again";
  }
}

// What a stand-in WriteFile does with a call: take all of it, at most most of
// it (as Windows' pipe in PIPE_NOWAIT mode takes what fits), all of it where it
// is at most most and otherwise nothing (as Wine's), or fail with code.
struct Takes {
  enum Kind { all, at_most, whole_or_nothing, fails } kind;
  std::uint32_t most_or_code = 0;
};

struct PiecesRow {
  std::vector<std::string> pieces;
  std::vector<Takes> calls;  // what each WriteFile does, the last again for any further
  std::intptr_t returned;
  const char* written;     // what went out, in order
  std::size_t call_count;  // the WriteFiles made
  const char* what;
};

TEST(WindowsWrite, ThePiecesGoOutInOrderAndAPartialWriteEndsTheCall) {
  using K = Takes::Kind;
  const PiecesRow rows[] = {
      {{"ab", "", "cd"}, {{K::all}}, 4, "abcd", 3, "every piece whole, an empty one too"},
      {{"abcd", "ef"}, {{K::at_most, 2}}, 2, "ab", 1, "a part of a piece: the next waits for the rest of it"},
      {{"ab", "cdef", "g"}, {{K::all}, {K::at_most, 1}}, 3, "abc", 2, "a whole piece, then a part of the next"},
      {{"ab", "cd"}, {{K::all}, {K::fails, ERROR_NO_DATA}}, 2, "ab", 2, "a failure after a piece: what went"},
      {{"ab"}, {{K::fails, ERROR_NO_DATA}}, -ERROR_NO_DATA, "", 1, "a failure first: its code"},
      {{"abcdefgh", "ij"}, {{K::whole_or_nothing, 3}}, 2, "ab", 3, "Wine's: halves of a piece until one fits"},
      {{"abcd"}, {{K::at_most, 0}}, -EAGAIN, "", 3, "a full pipe takes not even a byte: try again"},
      {{"x"}, {{K::at_most, 0}}, -EAGAIN, "", 1, "a byte that a full pipe refuses: try again"},
      {{"ab", "cd"}, {{K::all}, {K::at_most, 0}}, 2, "ab", 3, "refused after a piece that went: what went"},
  };
  for (const PiecesRow& r : rows) {
    std::vector<sys::Piece> pieces;
    for (const std::string& piece : r.pieces) pieces.push_back({piece.data(), piece.size()});
    std::string written;
    std::size_t call_count = 0;
    const auto write_one = [&](const char* data, std::uint32_t size, std::uint32_t& taken) -> std::uint32_t {
      const Takes t = r.calls[std::min(call_count++, r.calls.size() - 1)];
      if (t.kind == K::fails) return t.most_or_code;
      taken = t.kind == K::all || size <= t.most_or_code ? size : t.kind == K::at_most ? t.most_or_code : 0;
      written.append(data, taken);
      return 0;
    };
    EXPECT_EQ(sys::windows::write_pieces(pieces.data(), static_cast<int>(pieces.size()), write_one), r.returned)
        << r.what;
    EXPECT_EQ(written, r.written) << r.what;
    EXPECT_EQ(call_count, r.call_count) << r.what;
  }
}

// Sets a standard handle for the test's length, and puts the test's own back.
class StandardHandle {
 public:
  StandardHandle(DWORD which, HANDLE handle) : which_(which), saved_(GetStdHandle(which)) {
    SetStdHandle(which, handle);
  }
  ~StandardHandle() { SetStdHandle(which_, saved_); }
  StandardHandle(const StandardHandle&) = delete;
  StandardHandle& operator=(const StandardHandle&) = delete;

 private:
  DWORD which_;
  HANDLE saved_;
};

TEST(WindowsWrite, AMissingHandleIsAFailedWriteNotACrash) {
  const sys::Piece piece{"x", 1};
  for (HANDLE missing : {HANDLE{nullptr}, INVALID_HANDLE_VALUE}) {
    const StandardHandle none(STD_ERROR_HANDLE, missing);
    EXPECT_EQ(sys::write(2, &piece, 1), -ERROR_INVALID_HANDLE);
  }
  EXPECT_EQ(sys::write(3, &piece, 1), -ERROR_INVALID_HANDLE) << "no descriptor past standard error";
  EXPECT_EQ(sys::write(-1, &piece, 1), -ERROR_INVALID_HANDLE);
}

TEST(WindowsWrite, EachPieceGoesOutInOrderUntilTheReaderHasGone) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  {
    const StandardHandle pipe(STD_OUTPUT_HANDLE, write_end);
    const sys::Piece pieces[] = {{"12", 2}, {"", 0}, {"3\r\n", 3}};
    EXPECT_EQ(sys::write(1, pieces, 3), 5);
    char got[8] = {};
    DWORD size = 0;
    ASSERT_TRUE(ReadFile(read_end, got, sizeof got, &size, nullptr));
    EXPECT_EQ(std::string(got, size), "123\r\n");

    CloseHandle(read_end);
    const std::intptr_t gone = sys::write(1, pieces, 1);
    EXPECT_TRUE(gone == -ERROR_NO_DATA || gone == -ERROR_PIPE_NOT_CONNECTED) << gone;
  }
  CloseHandle(write_end);
}

// Everything the pipe holds, read until it is empty.
std::string drained(HANDLE read_end) {
  std::string got;
  char block[4096];
  DWORD available = 0;
  DWORD size = 0;
  while (PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
         ReadFile(read_end, block, sizeof block, &size, nullptr))
    got.append(block, size);
  return got;
}

TEST(WindowsWrite, APipeInPipeNowaitModeTakesWhatFitsThenRefuses) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  constexpr DWORD buffer = 4096;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, buffer));
  DWORD mode = PIPE_NOWAIT;
  ASSERT_TRUE(SetNamedPipeHandleState(write_end, &mode, nullptr, nullptr));
  {
    const StandardHandle pipe(STD_OUTPUT_HANDLE, write_end);
    const std::string first(3000, 'x');
    const std::string second(3000, 'y');
    const sys::Piece pieces[] = {{first.data(), first.size()}, {second.data(), second.size()}};
    // The second piece does not fit whole: a part of it goes (under Wine a
    // half of a half, as Wine takes nothing of a piece that does not fit).
    const std::intptr_t written = sys::write(1, pieces, 2);
    EXPECT_GT(written, 3000);
    EXPECT_LE(written, 3000 + (buffer - 3000));
    // Then the pipe is full, and says so: try again, never "no progress".
    std::intptr_t refused = 0;
    std::string more;
    for (int i = 0; i < 16 && (refused = sys::write(1, pieces + 1, 1)) > 0; ++i)
      more.append(second, 0, static_cast<std::size_t>(refused));
    EXPECT_EQ(refused, -EAGAIN);
    EXPECT_EQ(drained(read_end), first + second.substr(0, static_cast<std::size_t>(written) - 3000) + more);
  }
  CloseHandle(read_end);
  CloseHandle(write_end);
}

TEST(WindowsWrite, TheWaitForRoomSleepsItsDelay) {
  LARGE_INTEGER frequency{};
  LARGE_INTEGER start{};
  LARGE_INTEGER end{};
  QueryPerformanceFrequency(&frequency);
  for (const int delay_ms : {16, 64}) {
    QueryPerformanceCounter(&start);
    EXPECT_EQ(sys::wait_writable(1, delay_ms), 0);
    QueryPerformanceCounter(&end);
    // Slept at least the delay: the counter's ticks, in whole milliseconds.
    EXPECT_GE((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart, delay_ms - 1) << delay_ms << " ms";
  }
}

TEST(WindowsStack, TheBoundsHoldThisFrame) {
  const sys::StackBounds bounds = sys::stack_bounds();
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  EXPECT_LT(here, bounds.top);
  EXPECT_GT(here, bounds.top - bounds.size);
  EXPECT_NE(bounds.size, SIZE_MAX) << "a Windows thread's stack always has an end";
  // The guard's floor leaves the margin above the stack's lowest byte, the
  // thread's own limit. (Wine gives every thread at least 1 MiB, whatever the
  // program reserves, so a smaller stack cannot be tried here.)
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  EXPECT_EQ(bounds.top, high);
  EXPECT_EQ(common::stack_floor(), low + common::stack_margin);
}

}  // namespace
