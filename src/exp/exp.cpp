// SPDX-License-Identifier: ISC
#include "exp/exp.hpp"

#include "common/jump.hpp"

namespace exp_core {
namespace {

using common::Value;

// Everything one evaluation reads and counts. An error ends the evaluation
// from any depth, past the pending levels (common/jump.hpp): fail() jumps
// back to catch_failure().
struct State {
  const char* rest;  // the text not yet read: rest up to end
  const char* end;
  int nesting_depth = 0;  // binary operations pending
  int open_groups = 0;    // '(' read whose ')' is not
  common::Failure<Outcome> failure;
  common::StackGuard stack;
};

[[noreturn]] void fail(State& s, Outcome outcome) {
  s.failure.outcome = outcome;
  COMMON_JUMP(s.failure.target);
}

// The first character of the text. At its end this is the byte behind it,
// which is no character of the grammar (see evaluate()), so the end stops the
// reading as any other such byte does, with no compare against the end: that
// would cost a compare and a branch for every character read.
char first(const State& s) { return *s.rest; }

// Only ever called once first() has given a character of the grammar, so
// there is one to drop.
void drop_first(State& s) { ++s.rest; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

void enter_operation(State& s) {
  if (++s.nesting_depth > max_pending_operations) fail(s, Outcome::too_deep);
}

void leave_operation(State& s) { --s.nesting_depth; }

Value add_exp(State& s);

// '(' <add-exp> ')', the first character being the '('. Its caller has
// checked that there is room for it.
Value group(State& s) {
  ++s.open_groups;
  drop_first(s);
  const Value v = add_exp(s);
  --s.open_groups;
  if (first(s) != ')') fail(s, Outcome::syntax_error);
  drop_first(s);
  return v;
}

// <unm-exp> ::= '(' <add-exp> ')' | <digit> { <digit> }
//
// The group is a routine of its own, so that the common path, a literal,
// stays small enough to be compiled into its callers.
//
// The room for a group is checked here, in the caller's frame, so that a
// group refused for want of stack takes no more of it than a literal does.
inline Value unm_exp(State& s) {
  if (first(s) == '(') {
    if (s.open_groups == max_open_groups || !s.stack.has_room()) fail(s, Outcome::too_deep);
    return group(s);
  }
  // The end of the text, any other character, and a second sign stop here.
  if (!is_digit(first(s))) fail(s, Outcome::syntax_error);
  // The digits are read through a local pointer, which is stored once: nothing
  // in the loop can fail, and a store for each digit would cost its own.
  const char* p = s.rest;
  Value v = 0;
  do {
    v = common::append_digit(v, *p - '0');
    ++p;
  } while (is_digit(*p));
  s.rest = p;
  return v;
}

// <num-exp> ::= [ '+' | '-' ] <unm-exp>
inline Value num_exp(State& s) {
  const char sign = first(s);
  if (sign == '+' || sign == '-') drop_first(s);
  const Value v = unm_exp(s);
  return sign == '-' ? common::negate(v) : v;
}

// <mul-exp> ::= <num-exp> { ( '*' | '/' ) <num-exp> }
//
// Each operation is pending from its operator until its right operand is
// combined with v. The guard is entered before the operator is dropped, so a
// seventh pending operation is refused even where its operand is missing.
inline Value mul_exp(State& s) {
  Value v = num_exp(s);
  for (char op = first(s); op == '*' || op == '/'; op = first(s)) {
    enter_operation(s);
    drop_first(s);
    const Value right = num_exp(s);
    if (op == '*') {
      v = common::multiply(v, right);
    } else {
      if (right == 0) fail(s, Outcome::zero_divisor);
      v = common::divide(v, right);
    }
    leave_operation(s);
  }
  return v;
}

// <add-exp> ::= <mul-exp> { ( '+' | '-' ) <mul-exp> }
Value add_exp(State& s) {
  Value v = mul_exp(s);
  for (char op = first(s); op == '+' || op == '-'; op = first(s)) {
    enter_operation(s);
    drop_first(s);
    const Value right = mul_exp(s);
    v = op == '+' ? common::add(v, right) : common::subtract(v, right);
    leave_operation(s);
  }
  return v;
}

// The jump's target, a function of its own (common/jump.hpp).
bool catch_failure(State& s, Value& v) {
  if (COMMON_SET_JUMP_TARGET(s.failure.target) != 0) return false;
  v = add_exp(s);
  return true;
}

}  // namespace

Result evaluate(std::string_view text, common::StackGuard stack) {
  State s{text.data(), text.data() + text.size(), 0, 0, {Outcome::value, {}}, stack};
  Value v = 0;
  catch_failure(s, v);
  return {s.failure.outcome, v, {s.rest, static_cast<std::size_t>(s.end - s.rest)}};
}

}  // namespace exp_core
