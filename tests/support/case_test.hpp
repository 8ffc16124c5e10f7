// SPDX-License-Identifier: ISC
// Runs a GoogleTest check over every row of a case table.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "case_file.hpp"

namespace cases {

// Calls check for each row of the table at path; a failure names the row's
// file and line.
inline void for_each_row(const std::string& path, const std::function<void(const Row&)>& check) {
  const CaseFile file = read_case_file(path);
  ASSERT_EQ(file.error, "");
  ASSERT_FALSE(file.rows.empty()) << path << " has no rows";
  for (const Row& row : file.rows) {
    SCOPED_TRACE(row.file + ":" + std::to_string(row.line) + ": " + escaped(row.joined(0)));
    check(row);
  }
}

}  // namespace cases
