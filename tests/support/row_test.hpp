// SPDX-License-Identifier: ISC
// The one shape of a table's test, which the unit tests and both runners
// share: each row is a test of its own, named by its table and its name in
// the file (exp.The_bound_on_open_groups/2), and a row that differs fails
// once, at its own file and line, saying each way it differs in the table's
// words: 'value: got 6, expected 5', 'standard output: from byte 16, ...',
// with the define that gave the expected bytes where one did.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "case_file.hpp"

namespace cases {

// The ways a row's run differs from the row, gathered to be reported once.
class Differences {
 public:
  explicit Differences(const Row& row) : row_(row) {}

  // A word or a number: 'what: got G, expected E', where they differ. The
  // expected one from column names the define that gave it, if any.
  void compare(std::string_view what, const std::string& got, const std::string& expected);
  void compare(std::string_view what, const std::string& got, std::size_t column);
  // A value that GoogleTest prints (an outcome by its PrintTo), against the
  // column's word.
  template <class T>
  void compare_printed(std::string_view what, const T& got, std::size_t column) {
    compare(what, testing::PrintToString(got), column);
  }
  // Bytes, against the column's joined text: where they first differ, a
  // window of each side, and the defines that gave the expected byte there.
  void compare_bytes(std::string_view what, std::string_view got, std::size_t column);
  // Any other way the run differs, in a line of its own.
  void add(std::string line);

  bool empty() const { return lines_.empty(); }
  // One failure at the row's file and line: what was run, then each way it
  // differs. Nothing where it differs in none.
  void report(const std::string& run) const;

 private:
  // "expected bytes B to E: NAME at FILE:LINE, inside ..." for the defines
  // that gave byte at of column, or "".
  std::string defines_note(std::size_t column, std::size_t at) const;

  const Row& row_;
  std::vector<std::string> lines_;
};

// A fault of the row itself (a word no runner knows), at its file and line.
void fail_at(const Row& row, const std::string& why);

using RowCheck = std::function<void(const Row&)>;
using RowName = std::function<std::string(const Row&)>;

// Registers a test of each row of file, in the suite of the row's table,
// named name(row) where a table has a column that names its rows, or else
// by the row's heading (Row::name), at the row's file and line.
void register_rows(const CaseFile& file, const RowCheck& check, const RowName& name = {});

// Reads the table at path and registers its rows; a table that cannot be
// read, or holds no row, is one failing test named for the table. For a
// test's namespace scope: it returns true, to initialise a constant with.
bool register_table(const std::string& path, const RowCheck& check, const RowName& name = {});

}  // namespace cases
