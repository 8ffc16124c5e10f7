// SPDX-License-Identifier: ISC
// The cores' outcomes as GoogleTest prints them: by the names that the case
// tables write (value, syntax_error, ...), so that a row's failure reads
// 'outcome: got too_deep, expected value'. Each is found by ADL, in its
// core's namespace; a new outcome without a name is a -Wswitch error here.
#pragma once

#include <ostream>

#include "exp/exp.hpp"
#include "miniexp/miniexp.hpp"
#include "stackexp/stackexp.hpp"

namespace exp_core {
inline void PrintTo(Outcome o, std::ostream* os) {
  switch (o) {
    case Outcome::value:
      *os << "value";
      return;
    case Outcome::syntax_error:
      *os << "syntax_error";
      return;
    case Outcome::too_deep:
      *os << "too_deep";
      return;
    case Outcome::zero_divisor:
      *os << "zero_divisor";
      return;
  }
  *os << "Outcome(" << static_cast<int>(o) << ")";
}
}  // namespace exp_core

namespace miniexp_core {
inline void PrintTo(Outcome o, std::ostream* os) {
  switch (o) {
    case Outcome::value:
      *os << "value";
      return;
    case Outcome::zero_divisor:
      *os << "zero_divisor";
      return;
    case Outcome::too_deep:
      *os << "too_deep";
      return;
  }
  *os << "Outcome(" << static_cast<int>(o) << ")";
}
}  // namespace miniexp_core

namespace stackexp_core {
inline void PrintTo(Outcome o, std::ostream* os) {
  switch (o) {
    case Outcome::value:
      *os << "value";
      return;
    case Outcome::rejected:
      *os << "rejected";
      return;
    case Outcome::zero_divisor:
      *os << "zero_divisor";
      return;
  }
  *os << "Outcome(" << static_cast<int>(o) << ")";
}
}  // namespace stackexp_core
