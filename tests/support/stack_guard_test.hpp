// The stack guard as a core meets it: the floor is asked for once, when the
// first group opens, and then every level, the first included, is refused
// where the floor leaves no room, and none is where it leaves room for all.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "common/stack_guard.hpp"

namespace cases {

// The floors that the guard can be given, and how often one was worked out.
inline int floors_found = 0;
inline std::uintptr_t floor_above_every_frame() {
  ++floors_found;
  return UINTPTR_MAX - 1;
}
inline std::uintptr_t floor_below_every_frame() {
  ++floors_found;
  return 1;
}

// evaluate(text, guard) is the core's; it returns whether the text, a 1 in
// levels groups, gave the value 1 (true) or was refused as too deep (false).
template <typename Evaluate>
void check_stack_guard(Evaluate evaluate, int max_open_groups) {
  const auto nested = [](int levels) {
    return std::string(static_cast<std::size_t>(levels), '(') + "1" +
           std::string(static_cast<std::size_t>(levels), ')');
  };
  struct GuardRow {
    common::StackGuard::FindFloor floor;
    int levels;
    bool evaluated;
    int floors_found;
  } rows[] = {
      {floor_above_every_frame, 0, true, 0},  // no group: the system is not asked
      {floor_above_every_frame, 1, false, 1},
      {floor_below_every_frame, 1, true, 1},
      {floor_below_every_frame, max_open_groups, true, 1},
  };
  for (const GuardRow& r : rows) {
    floors_found = 0;
    EXPECT_EQ(evaluate(nested(r.levels), common::StackGuard{r.floor}), r.evaluated) << r.levels << " levels";
    EXPECT_EQ(floors_found, r.floors_found) << r.levels << " levels";
  }
}

}  // namespace cases
