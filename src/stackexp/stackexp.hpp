// SPDX-License-Identifier: ISC
// stackexp: an operator-precedence evaluator with an operand stack and an
// operator stack of 32 entries each.
//
// Literals go onto the operand stack and operators onto the operator stack.
// Before an operator is stacked, reduce() applies the operators above it that
// bind at least as tightly. A sign becomes a unary code, '~' for plus and '_'
// for minus, which binds tighter than every binary operator.
//
// The core reads and computes and writes nothing; main.cpp turns its result
// into bytes and an exit status.
#pragma once

#include <string_view>

#include "common/value.hpp"

namespace stackexp_core {

inline constexpr int stack_size = 32;

enum class Outcome {
  value,
  rejected,  // the text is not accepted: the program ends silently
  zero_divisor,
};

struct Result {
  Outcome outcome;
  common::Value value;  // for Outcome::value
};

// Any text, of any length: blanks (tab, space) are skipped, so a caller may
// hand it text that a command-line word could never hold.
Result evaluate(std::string_view text);

}  // namespace stackexp_core
