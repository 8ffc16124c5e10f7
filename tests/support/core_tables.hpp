// SPDX-License-Identifier: ISC
// The two tables that each core's unit test runs, one test a row
// (row_test.hpp):
//   CORE.cases        text | outcome | value [| rest]: one call of the core
//   CORE_bytes.cases  byte | b "2" | "8" b "2" | "8*" b "2": the byte b read
//                     first, behind a digit and behind an operator, with the
//                     digit 2 after it; a row is named by its byte (x2A)
// A cell of the byte table is the value, or the outcome where there is none,
// and for a core that leaves text unread (exp), that text. An outcome is
// written by its name, as PrintTo (outcomes.hpp) prints it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "case_file.hpp"
#include "outcomes.hpp"
#include "row_test.hpp"

namespace cases {

// Whether the core's result has the text left unread.
template <class Result>
constexpr bool has_rest = requires(const Result& r) {
  r.rest;
};

// A byte row's name: its byte in hexadecimal, as the table escapes it.
inline std::string byte_row_name(const Row& row) {
  const std::string b = row.joined(0);
  if (b.size() != 1) return row.name;
  const auto value = static_cast<unsigned char>(b[0]);
  return std::string("x") + "0123456789ABCDEF"[value >> 4] + "0123456789ABCDEF"[value & 0xF];
}

// A cell of the byte table as the table writes it: the value or the
// outcome, then the rest, quoted.
template <class Result>
std::string shown_cell(const Result& r) {
  std::string shown =
      r.outcome == decltype(r.outcome)::value ? std::to_string(r.value) : testing::PrintToString(r.outcome);
  if constexpr (has_rest<Result>) shown += " " + escaped(r.rest);
  return shown;
}

// Registers the rows of CORE.cases and CORE_bytes.cases in directory, which
// evaluate (a text to the core's result) is held to. For a test's namespace
// scope: it returns true, to initialise a constant with.
template <class Evaluate>
bool register_core_tables(const std::string& directory, const std::string& core, Evaluate evaluate) {
  register_table(directory + core + ".cases", [evaluate](const Row& row) {
    const std::string text = row.joined(0);  // a result's rest is a view of it
    const auto r = evaluate(text);
    Differences d(row);
    d.compare_printed("outcome", r.outcome, 1);
    if (r.outcome == decltype(r.outcome)::value) d.compare("value", std::to_string(r.value), 2);
    if constexpr (has_rest<decltype(r)>) d.compare_bytes("rest", r.rest, 3);
    d.report(escaped(text));
  });
  struct Place {
    const char* title;   // as the table's header writes the column
    const char* before;  // what stands before b
  };
  static constexpr Place places[] = {{"b \"2\"", ""}, {"\"8\" b \"2\"", "8"}, {"\"8*\" b \"2\"", "8*"}};
  return register_table(
      directory + core + "_bytes.cases",
      [evaluate](const Row& row) {
        if (row.joined(0).size() != 1) return fail_at(row, "byte: not one byte");
        Differences d(row);
        for (std::size_t place = 0; place < std::size(places); ++place) {
          const Fields cell = row.fields(place + 1);
          std::string expected = cell.empty() ? "" : cell[0];
          for (std::size_t i = 1; i < cell.size(); ++i) expected += " " + escaped(cell[i]);
          const std::string text = places[place].before + row.joined(0) + "2";
          d.compare(places[place].title, shown_cell(evaluate(text)), expected);
        }
        d.report(escaped(row.joined(0)));
      },
      byte_row_name);
}

}  // namespace cases
