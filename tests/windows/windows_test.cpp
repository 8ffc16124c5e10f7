// SPDX-License-Identifier: ISC
// The Windows boundary: the program's name skipped on the command line, the
// codes that a failed write hands up and the exit statuses they become, and
// writes through real handles.
#define WIN32_LEAN_AND_MEAN
#define _WIN32_WINNT 0x0602  // GetCurrentThreadStackLimits
#include <windows.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "../support/case_file.hpp"
#include "common/output.hpp"
#include "common/stack_guard.hpp"
#include "system/system.hpp"
#include "system/windows.hpp"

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
