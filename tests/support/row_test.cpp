// SPDX-License-Identifier: ISC
#include "row_test.hpp"

#include <utility>

namespace cases {
namespace {

// An empty word is shown so, not as nothing at the end of the line.
std::string shown(const std::string& word) { return word.empty() ? "nothing" : word; }

// Holds its own copies of the check and the row, since GoogleTest builds and runs it only after
// register_table has returned and its CaseFile is gone.
class RowCase : public testing::Test {
 public:
  RowCase(RowCheck check, Row row) : check_(std::move(check)), row_(std::move(row)) {}
  void TestBody() override { check_(row_); }

 private:
  RowCheck check_;
  Row row_;
};

// Carries a fault found during registration into the test run, where it can be reported as a
// failure.
class FaultyTable : public testing::Test {
 public:
  explicit FaultyTable(std::string why) : why_(std::move(why)) {}
  void TestBody() override { ADD_FAILURE() << why_; }

 private:
  std::string why_;
};

}  // namespace

void Differences::compare(std::string_view what, const std::string& got, const std::string& expected) {
  // An empty got against 5 reads "value: got nothing, expected 5".
  if (got != expected) add(std::string(what) + ": got " + shown(got) + ", expected " + shown(expected));
}

void Differences::compare(std::string_view what, const std::string& got, std::size_t column) {
  const std::string expected = row_.joined(column);
  if (got == expected) return;
  compare(what, got, expected);
  // Two blanks here and two more from report set the note beneath the line it explains. The early
  // return above means that the texts do differ where first_difference looks.
  if (std::string note = defines_note(column, first_difference(got, expected)); !note.empty())
    add("  " + std::move(note));
}

void Differences::compare_bytes(std::string_view what, std::string_view got, std::size_t column) {
  const std::string expected = row_.joined(column);
  // An empty description stands for equal bytes.
  const std::string d = difference(got, expected);
  if (d.empty()) return;
  add(std::string(what) + ": " + d);
  if (std::string note = defines_note(column, first_difference(got, expected)); !note.empty())
    add("  " + std::move(note));
}

void Differences::add(std::string line) { lines_.push_back(std::move(line)); }

void Differences::report(const std::string& run) const {
  if (lines_.empty()) return;
  std::string text = run;
  for (const std::string& line : lines_) text += "\n  " + line;
  fail_at(row_, text);
}

std::string Differences::defines_note(std::size_t column, std::size_t at) const {
  // The order matters: the first define is taken as the innermost, and each later one is written
  // as enclosing it.
  const std::vector<Origin> defines = row_.defines_at(column, at);
  if (defines.empty()) return "";
  const Origin& innermost = defines.front();
  std::string note = "expected bytes " + std::to_string(innermost.begin) + " to " + std::to_string(innermost.end) +
                     " are the define " + innermost.name + " at " + innermost.file + ":" +
                     std::to_string(innermost.line);
  for (std::size_t i = 1; i < defines.size(); ++i)
    note += ", inside " + defines[i].name + " at " + defines[i].file + ":" + std::to_string(defines[i].line);
  return note;
}

// The failure is non-fatal, so the caller runs on after it.
void fail_at(const Row& row, const std::string& why) { ADD_FAILURE_AT(row.file.c_str(), row.line) << why; }

void register_rows(const CaseFile& file, const RowCheck& check, const RowName& name) {
  // An empty name function tests false, which selects the row's own name. The lambda copies check
  // and row, as both references may dangle by the time it is called. Its declared return type,
  // testing::Test*, gives the tests of a suite the one fixture type that GoogleTest demands.
  for (const Row& row : file.rows)
    testing::RegisterTest(row.table().c_str(), (name ? name(row) : row.name).c_str(), nullptr, nullptr,
                          row.file.c_str(), row.line, [=]() -> testing::Test* { return new RowCase(check, row); });
}

bool register_table(const std::string& path, const RowCheck& check, const RowName& name) {
  const CaseFile file = read_case_file(path);
  std::string why = file.error;
  // Without this a table with no rows would register nothing, and its absence would go unnoticed.
  if (why.empty() && file.rows.empty()) why = path + " has no rows";
  if (why.empty()) {
    register_rows(file, check, name);
    return true;
  }
  // For "a/exp.x.txt" the base is "exp.x.txt" and the suite "exp". Without a slash, npos + 1 wraps
  // to 0 and keeps the whole path.
  const std::string base = path.substr(path.find_last_of('/') + 1);
  testing::RegisterTest(base.substr(0, base.find('.')).c_str(), "read", nullptr, nullptr, path.c_str(), 1,
                        [=]() -> testing::Test* { return new FaultyTable(why); });
  return true;
}

}  // namespace cases
