// SPDX-License-Identifier: ISC
// The cores' outcomes as GoogleTest prints them: by the names that the case
// tables write (value, syntax_error, ...), so that a row's failure reads
// 'outcome: got too_deep, expected value'. Each PrintTo is found by ADL, in
// its core's namespace.
#pragma once

#include <ostream>
#include <utility>

#include "exp/exp.hpp"
#include "miniexp/miniexp.hpp"
#include "stackexp/stackexp.hpp"

namespace cases {

// Prints o by its name in names; an outcome left out of them prints as its
// number, which no table writes, so that its rows fail.
template <class Outcome, std::size_t N>
void print_named(Outcome o, const std::pair<Outcome, const char*> (&names)[N], std::ostream* os) {
  for (const auto& [outcome, name] : names)
    if (outcome == o) {
      *os << name;
      return;
    }
  *os << "Outcome(" << static_cast<int>(o) << ")";
}

// The names of each core's outcomes.
inline constexpr std::pair<exp_core::Outcome, const char*> exp_outcomes[] = {
    {exp_core::Outcome::value, "value"},
    {exp_core::Outcome::syntax_error, "syntax_error"},
    {exp_core::Outcome::too_deep, "too_deep"},
    {exp_core::Outcome::zero_divisor, "zero_divisor"}};
inline constexpr std::pair<miniexp_core::Outcome, const char*> miniexp_outcomes[] = {
    {miniexp_core::Outcome::value, "value"},
    {miniexp_core::Outcome::zero_divisor, "zero_divisor"},
    {miniexp_core::Outcome::too_deep, "too_deep"}};
inline constexpr std::pair<stackexp_core::Outcome, const char*> stackexp_outcomes[] = {
    {stackexp_core::Outcome::value, "value"},
    {stackexp_core::Outcome::rejected, "rejected"},
    {stackexp_core::Outcome::zero_divisor, "zero_divisor"}};

}  // namespace cases

namespace exp_core {
inline void PrintTo(Outcome o, std::ostream* os) { cases::print_named(o, cases::exp_outcomes, os); }
}  // namespace exp_core
namespace miniexp_core {
inline void PrintTo(Outcome o, std::ostream* os) { cases::print_named(o, cases::miniexp_outcomes, os); }
}  // namespace miniexp_core
namespace stackexp_core {
inline void PrintTo(Outcome o, std::ostream* os) { cases::print_named(o, cases::stackexp_outcomes, os); }
}  // namespace stackexp_core
