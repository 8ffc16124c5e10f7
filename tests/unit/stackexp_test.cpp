// SPDX-License-Identifier: ISC
#include "stackexp/stackexp.hpp"

#include <gtest/gtest.h>

#include "../support/byte_rows.hpp"
#include "../support/outcomes.hpp"
#include "../support/row_test.hpp"

namespace {

// A row is one call of the core: text | outcome | value.
const bool value_rows = cases::register_table(CASE_DIR "stackexp.cases", [](const cases::Row& row) {
  const stackexp_core::Result r = stackexp_core::evaluate(row.joined(0));
  cases::Differences d(row);
  d.compare_printed("outcome", r.outcome, 1);
  if (r.outcome == stackexp_core::Outcome::value) d.compare("value", std::to_string(r.value), 2);
  d.report(cases::escaped(row.joined(0)));
});

// What a cell of stackexp_bytes.cases says: the value, or the outcome when
// there is none.
std::string cell(const stackexp_core::Result& r) {
  return r.outcome == stackexp_core::Outcome::value ? std::to_string(r.value) : testing::PrintToString(r.outcome);
}

// The texts of the columns of stackexp_bytes.cases: the row's byte first,
// behind a digit and behind an operator, with a digit after it; a row is
// named by its byte.
const bool byte_rows = cases::register_table(
    CASE_DIR "stackexp_bytes.cases",
    [](const cases::Row& row) {
      cases::Differences d(row);
      if (row.joined(0).size() != 1) return cases::fail_at(row, "byte: not one byte");
      for (std::size_t place = 0; place < std::size(cases::byte_places); ++place) {
        const stackexp_core::Result r = stackexp_core::evaluate(cases::byte_places[place].text(row.joined(0)));
        d.compare(cases::byte_places[place].title, cell(r), place + 1);
      }
      d.report(cases::escaped(row.joined(0)));
    },
    cases::byte_row_name);

}  // namespace
