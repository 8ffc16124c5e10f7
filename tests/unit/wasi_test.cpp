// SPDX-License-Identifier: ISC
// The WebAssembly boundary's error numbers, on this machine, whose <cerrno>
// has Linux's: each of WASI's numbers handed up as Linux's of the same name,
// the exit status that a write failing with it ends with, and the numbers of
// the errno.h that the build for WebAssembly reads them from.
#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "../support/case_file.hpp"
#include "common/output.hpp"
#include "system/system.hpp"
#include "wasi_errors.hpp"

namespace {

std::uint32_t failing_error = 0;
int calls = 0;

TEST(WasiErrors, EachIsLinuxsOfTheSameNameAndItsStatus) {
  const cases::CaseFile table = cases::read_case_file(CASE_DIR "wasi_errors.cases");
  ASSERT_TRUE(table.error.empty() && !table.rows.empty()) << table.error;
  for (const cases::Row& row : table.rows) {
    const auto wasi_error = static_cast<std::uint32_t>(std::stoul(row.joined(0)));
    EXPECT_EQ(sys::wasi::linux_error(wasi_error), std::stoi(row.joined(1))) << row.at();
    EXPECT_EQ(sys::wasi::write_result(wasi_error, 0), -std::stoi(row.joined(1))) << row.at();
    // Through the writer above the boundary, which makes a write again where
    // it reads "try again" or "interrupted": the second call succeeds.
    failing_error = wasi_error;
    calls = 0;
    const auto fail_once = [](int, const sys::Piece*, int) -> std::intptr_t {
      return ++calls == 1 ? sys::wasi::write_result(failing_error, 0) : sys::wasi::write_result(0, 1);
    };
    const auto no_wait = [](int, int) { return 0; };
    EXPECT_EQ(common::write_all(1, {"x"}, fail_once, no_wait), std::stoi(row.joined(2))) << row.at();
  }
}

TEST(WasiErrors, AWriteThatSucceedsHandsUpItsCount) {
  EXPECT_EQ(sys::wasi::write_result(0, 0), 0);
  EXPECT_EQ(sys::wasi::write_result(0, 4096), 4096);
}

// The numbers of src/system/wasi_errno/errno.h, which <cerrno> gives the code
// above the boundary in the build for WebAssembly, are this machine's.
TEST(WasiErrors, TheBuildsErrnoHeaderHasLinuxsNumbers) {
  std::ifstream in(ERRNO_HEADER);
  ASSERT_TRUE(in) << ERRNO_HEADER;
  std::stringstream text;
  text << in.rdbuf();
  const std::string header = text.str();
  // Each "#define ENAME N" as a row "ENAME | N", which the reader turns into
  // this machine's number and the header's. The three that <cerrno> does not
  // name, by this machine's errno.h.
  const std::regex define(R"(#define (E[A-Z0-9]+) ([0-9]+))");
  std::string rows;
  int count = 0;
  for (std::sregex_iterator d(header.begin(), header.end(), define), end; d != end; ++d, ++count) {
    const std::string name = (*d)[1];
    if (name == "EDQUOT") {
      EXPECT_EQ(std::stoi((*d)[2]), EDQUOT);
    } else if (name == "EMULTIHOP") {
      EXPECT_EQ(std::stoi((*d)[2]), EMULTIHOP);
    } else if (name == "ESTALE") {
      EXPECT_EQ(std::stoi((*d)[2]), ESTALE);
    } else {
      rows += name + " | " + std::string((*d)[2]) + "\n";
    }
  }
  EXPECT_GE(count, 75) << "the header names fewer of the errors than WASI and Linux share";
  const cases::CaseFile file = cases::parse_cases(rows);
  ASSERT_EQ(file.error, "");
  for (const cases::Row& row : file.rows) EXPECT_EQ(row.joined(0), row.joined(1)) << "errno.h's row " << row.line;
}

}  // namespace
