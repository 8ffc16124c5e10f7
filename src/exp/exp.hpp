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

#include "common/value.hpp"

namespace exp_core {

// More binary operations than this pending at once is too deep nesting.
inline constexpr int max_pending_operations = 6;
// More parenthesised groups than this open at once is too deep nesting too,
// so that no word can exhaust the stack.
inline constexpr int max_open_groups = 1000;

enum class Outcome {
  value,         // the text began with a whole <add-exp>; text may be left over
  syntax_error,  // the grammar could not go on at rest
  too_deep,      // a seventh pending operation, or a group past max_open_groups
  zero_divisor,
};

struct Result {
  Outcome outcome;
  common::Value value;    // for Outcome::value
  std::string_view rest;  // the text not read: left over, or where the syntax error is
};

Result evaluate(std::string_view text);

}  // namespace exp_core
