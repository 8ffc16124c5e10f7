// SPDX-License-Identifier: ISC
// miniexp: a compact evaluator that reads its text once, left to right, with
// five registers for each level and one nested eval_group for each group.
//
// It checks nothing: every byte other than ( ) * + - / is a digit of the
// number being read, with the value its code gives, and a ')' that closes no
// group ends the evaluation. The only failure is a zero divisor.
//
// The core reads and computes and writes nothing; main.cpp turns its result
// into bytes and an exit status.
#pragma once

#include <string_view>

#include "common/stack_guard.hpp"
#include "common/value.hpp"

namespace miniexp_core {

// More groups than this open below the outermost level is too deep nesting,
// and so is a group that the stack has no room for: no word can exhaust it.
inline constexpr int max_open_groups = 1000;

enum class Outcome { value, zero_divisor, too_deep };

struct Result {
  Outcome outcome;
  common::Value value;  // for Outcome::value
};

// Evaluates the word as one outermost level. The word is only read. stack
// bounds the groups by the room on the stack; the entry passes the process's
// own, and a caller that passes none relies on max_open_groups.
Result evaluate(std::string_view word, common::StackGuard stack);
inline Result evaluate(std::string_view word) { return evaluate(word, common::StackGuard{}); }

// The character code of byte b: b - 40, taken modulo 256 as a signed 8-bit
// number. The end of the text reads as byte 0, code -40.
constexpr int character_code(unsigned char b) { return static_cast<signed char>(static_cast<unsigned char>(b - 40)); }

}  // namespace miniexp_core
