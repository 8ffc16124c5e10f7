// SPDX-License-Identifier: ISC
// Each core's outcomes as a finding names them (finding::gave), for the
// core's own target and for the differential one: in the order of the core's
// enum class Outcome, whose last outcome must end the list.
#pragma once

#include <array>
#include <cstddef>

#include "exp/exp.hpp"
#include "miniexp/miniexp.hpp"
#include "stackexp/stackexp.hpp"

namespace finding {

inline constexpr std::array exp_outcomes{"value", "syntax error", "too deep", "zero divisor"};
inline constexpr std::array stackexp_outcomes{"value", "rejected", "zero divisor"};
inline constexpr std::array miniexp_outcomes{"value", "zero divisor", "too deep"};

static_assert(exp_outcomes.size() == static_cast<std::size_t>(exp_core::Outcome::zero_divisor) + 1);
static_assert(stackexp_outcomes.size() == static_cast<std::size_t>(stackexp_core::Outcome::zero_divisor) + 1);
static_assert(miniexp_outcomes.size() == static_cast<std::size_t>(miniexp_core::Outcome::too_deep) + 1);

}  // namespace finding
