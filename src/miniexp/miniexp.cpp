// SPDX-License-Identifier: ISC
#include "miniexp/miniexp.hpp"

namespace miniexp_core {
namespace {

using common::Value;

// The character codes that mean something of their own. Every other code is a
// digit of value code - 8.
constexpr int end_of_text = -40;
constexpr int open_group = 0;
constexpr int close_group = 1;
constexpr int times = 2;
constexpr int plus = 3;
constexpr int minus = 5;
constexpr int divided_by = 7;

// What all levels share: the read position, the groups open, the first failure.
struct State {
  std::string_view text;
  std::size_t cursor = 0;
  int open_groups = 0;
  common::StackGuard stack;
  Outcome outcome = Outcome::value;
};

bool failed(const State& s) { return s.outcome != Outcome::value; }

int code_at_cursor(const State& s) {
  return s.cursor < s.text.size() ? character_code(static_cast<unsigned char>(s.text[s.cursor])) : end_of_text;
}

// The five registers of one level.
// The two flags are ints, as the level's registers are: with bools, the loop
// took 0.1 instruction more a byte of the mix of all four operators.
struct Registers {
  Value sum = 0;           // the finished terms of this level
  Value factor = 1;        // the running product or quotient of the term, signs included
  Value number = 0;        // the operand being read, or the value of the last group
  int divide_pending = 0;  // nonzero: the operation between factor and number is a division
  int expect_operand = 1;  // nonzero: + and - are signs
};

// Works out the current term: factor / number or number * factor.
Value close_term(State& s, const Registers& r) {
  if (r.divide_pending == 0) return common::multiply(r.number, r.factor);
  if (r.number == 0) {
    s.outcome = Outcome::zero_divisor;
    return 0;
  }
  return common::divide(r.factor, r.number);
}

// Ends a level at its ')' or the end of the text: the finished terms and the last.
Value finish_level(State& s, const Registers& r) {
  const Value term = close_term(s, r);
  return failed(s) ? 0 : common::add(r.sum, term);
}

// Evaluates one level, from the cursor up to the ')' or the end of the text
// that ends it, and leaves the cursor there.
Value eval_group(State& s) {
  Registers r;
  for (;; ++s.cursor) {
    const int code = code_at_cursor(s);
    if (code == plus || code == minus) {
      const Value sign = 4 - code;
      if (r.expect_operand != 0) {
        r.factor = common::multiply(r.factor, sign);
        continue;
      }
      const Value term = close_term(s, r);
      if (failed(s)) return 0;
      r.sum = common::add(r.sum, term);
      r.factor = sign;
      r.number = 0;
      r.divide_pending = 0;
      r.expect_operand = 1;
      continue;
    }
    if (code == times || code == divided_by) {
      r.factor = close_term(s, r);
      if (failed(s)) return 0;
      r.number = 0;
      r.divide_pending = code - 2;
      r.expect_operand = 1;
      continue;
    }
    r.expect_operand = 0;
    if (code == open_group) {
      if (s.open_groups == max_open_groups || !s.stack.has_room()) {
        s.outcome = Outcome::too_deep;
        return 0;
      }
      ++s.open_groups;
      ++s.cursor;
      r.number = eval_group(s);
      --s.open_groups;
      if (failed(s)) return 0;
      // A group that ran to the end of the text ends every level around it.
      if (code_at_cursor(s) == end_of_text) return finish_level(s, r);
      continue;  // past the group's ')'
    }
    if (code == close_group || code == end_of_text) return finish_level(s, r);
    r.number = common::append_digit(r.number, code - 8);
  }
}

}  // namespace

Result evaluate(std::string_view word, common::StackGuard stack) {
  State s{word, 0, 0, stack};
  const Value v = eval_group(s);
  return {s.outcome, v};
}

}  // namespace miniexp_core
