// SPDX-License-Identifier: ISC
// exp: a recursive-descent evaluator over a four-level grammar.
//
//   <add-exp> ::= <mul-exp> { ( '+' | '-' ) <mul-exp> } ;
//   <mul-exp> ::= <num-exp> { ( '*' | '/' ) <num-exp> } ;
//   <num-exp> ::= [ '+' | '-' ] <unm-exp> ;
//   <unm-exp> ::= '(' <add-exp> ')' | <digit> { <digit> } ;
//
// The core reads, computes and stops at the first error; it writes nothing.
// The entry (main.cpp) turns its result into bytes and an exit status.
#pragma once

#include <string_view>

#include "common/stack_guard.hpp"
#include "common/value.hpp"

namespace exp_core {

// The binary operators of <add-exp> and <mul-exp>, and those of them whose
// right operand may be a zero divisor: the one list that the fuzz target and
// the tests take them from. (The evaluator compares with each itself, which
// keeps its reading of a character to a comparison or two.)
inline constexpr std::string_view additive_operators = "+-";
inline constexpr std::string_view multiplicative_operators = "*/";
inline constexpr std::string_view dividing_operators = "/";

// More binary operations than this pending at once is too deep nesting.
inline constexpr int max_pending_operations = 6;
// More parenthesised groups than this open at once is too deep nesting too,
// and so is a group that the stack has no room for: no word can exhaust it.
inline constexpr int max_open_groups = 1000;

enum class Outcome {
  value,         // the text began with a whole <add-exp>; text may be left over
  syntax_error,  // the grammar could not go on at rest
  too_deep,      // a seventh pending operation, or a group past max_open_groups or the stack
  zero_divisor,
};

struct Result {
  Outcome outcome;
  common::Value value;    // for Outcome::value
  std::string_view rest;  // the text not read: left over, or where the syntax error is
};

// The byte just behind the text must be readable and no character of the
// grammar (a digit, an operator or a parenthesis): the NUL behind a C string
// or an argument, or the blank behind a word cut from a command line. The
// reading then needs no check for the end of the text.
//
// stack bounds the groups by the room on the stack; the entry passes the
// process's own, and a caller that passes none relies on max_open_groups.
Result evaluate(std::string_view text, common::StackGuard stack);
inline Result evaluate(std::string_view text) { return evaluate(text, common::StackGuard{}); }

}  // namespace exp_core
