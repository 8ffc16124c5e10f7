// SPDX-License-Identifier: ISC
// The stack guard as a core meets it: every level, the first included, is
// refused where the floor leaves no room, and none is where it leaves room
// for all.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "common/stack_guard.hpp"

namespace cases {

// evaluate(text, guard) is the core's; it returns whether the text, a 1 in
// levels groups, gave the value 1 (true) or was refused as too deep (false).
template <typename Evaluate>
void check_stack_guard(Evaluate evaluate, int max_open_groups) {
  const auto nested = [](int levels) {
    return std::string(static_cast<std::size_t>(levels), '(') + "1" +
           std::string(static_cast<std::size_t>(levels), ')');
  };
  const common::StackGuard above_every_frame(UINTPTR_MAX - 1);
  const common::StackGuard below_every_frame(1);
  struct GuardRow {
    common::StackGuard guard;
    int levels;
    bool evaluated;
  } rows[] = {
      {above_every_frame, 0, true},  // no group, so no level asks
      {above_every_frame, 1, false},
      {below_every_frame, 1, true},
      {below_every_frame, max_open_groups, true},
  };
  for (const GuardRow& r : rows) EXPECT_EQ(evaluate(nested(r.levels), r.guard), r.evaluated) << r.levels << " levels";
}

}  // namespace cases
