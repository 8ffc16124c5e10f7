// SPDX-License-Identifier: ISC
// exp's binary operators, from the core's lists, for the tests that ask each
// operator for its rows.
#pragma once

#include <string>

#include "exp/exp.hpp"

inline std::string exp_binary_operators() {
  return std::string(exp_core::additive_operators) + std::string(exp_core::multiplicative_operators);
}
