// SPDX-License-Identifier: ISC
// Reader of the case files under tests/: flat tables of rows that a reader can
// scan and that the test programs check, row by row.
//
//   # a comment, to the end of the line
//   define NAME = FIELD...      NAME then stands for its fields, joined; a
//                               name is defined once (a second is an error)
//   include "FILE"              the defines and rows of FILE, which lies beside
//                               the including file, as if they stood here
//   FIELD... | FIELD... | ...   a row: columns split at '|', fields at blanks
//
// A field is one or more pieces written without blanks between them:
//   "text"   bytes, with the escapes \r \n \t \\ \" \| and \xHH
//   "text"*N the same bytes N times
//   NAME     the fields of a define, joined; NAME*N, N copies of them
//   ENAME    an error's name in <cerrno> (EMSGSIZE): its number in decimal, as
//            the build's <cerrno> has it for the programs' processor (90, or
//            97 on MIPS); ENAME:W, the same with zeros in front to W digits
//            (EMSGSIZE:3 is 090); E and capitals that name no error are a fault
//   word     any other word, as it stands
// A field *N on its own repeats the field before it, N times in all.
// A line that ends in '\' goes on on the next line.
//
// A comment that stands directly above a row, with no blank line between
// (defines may stand between), is the heading of that row and of the rows
// after it, up to the next heading: a row is named by its heading's first
// clause and its place under it (Arithmetic_precedence_and_associativity/3).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cases {

using Fields = std::vector<std::string>;

// Bytes of a column that a define gave: where they stand in the column's
// joined text, and the define's name, file and line, so that a failure can
// name the one line to change.
struct Origin {
  std::size_t begin;
  std::size_t end;
  std::string name;
  std::string file;
  int line;
};

struct Row {
  // The case file the row stands in, as the reader opened it: an included
  // file's rows are its own ("" in a text without a file).
  std::string file;
  int line;  // where the row starts in file, for failure messages
  std::vector<Fields> columns;
  // For each column, the defines its bytes came from, an outer one before
  // those inside it.
  std::vector<std::vector<Origin>> origins;
  // The row's name in its file, unique there: its heading's first clause, in
  // at most eight words, and its place among the rows of that name
  // (The_bound_on_open_groups/2); "row/N" under no heading.
  std::string name;
  // The fields of column i joined into one byte string; "" when absent.
  std::string joined(std::size_t i) const;
  // The fields of column i; none when absent.
  Fields fields(std::size_t i) const;
  // "FILE:LINE", for failure messages.
  std::string at() const;
  // The table the row stands in: its file's name without the folder and the
  // extension (exp for tests/e2e/exp.cases).
  std::string table() const;
  // The defines that gave byte at of column i, the innermost first; at the
  // end of the column's text, those that end there.
  std::vector<Origin> defines_at(std::size_t i, std::size_t at) const;
};

struct CaseFile {
  std::vector<Row> rows;
  std::string error;  // the first fault in the file, with its line; "" if none
};

CaseFile read_case_file(const std::string& path);
// directory, ending in '/', is where an include is looked for; a text without
// one may include nothing. name is the file that its rows stand in.
CaseFile parse_cases(std::string_view text, const std::string& directory = "", const std::string& name = "");

// bytes in the quoted form of the case files, for failure messages.
std::string escaped(std::string_view bytes);

// The offset of the first byte where got differs from expected (one is
// shorter), or npos where they are the same.
std::size_t first_difference(std::string_view got, std::string_view expected);

// Where got differs from expected, for a failure message: "" where they are
// the same, else the first differing byte's offset and a short window of each
// side around it, escaped: 'from byte 16, got "...)" (20 bytes), expected
// "...a." (21 bytes)'.
std::string difference(std::string_view got, std::string_view expected);

}  // namespace cases
