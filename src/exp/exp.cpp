#include "exp/exp.hpp"

namespace exp_core {
namespace {

using common::Value;

// Everything one evaluation reads and counts. The first error is kept in
// outcome; from then on every routine returns at once, and each caller checks
// failed() after its calls, so the error unwinds to evaluate() untouched.
struct State {
  std::string_view rest;
  int nesting_depth = 0;  // binary operations pending
  int open_groups = 0;    // '(' read whose ')' is not
  Outcome outcome = Outcome::value;
};

bool failed(const State& s) { return s.outcome != Outcome::value; }

Value fail(State& s, Outcome outcome) {
  s.outcome = outcome;
  return 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool starts_with(const State& s, char c) { return !s.rest.empty() && s.rest.front() == c; }

void drop_first(std::string_view& text) {
  if (!text.empty()) text.remove_prefix(1);
}

bool enter_operation(State& s) {
  if (++s.nesting_depth > max_pending_operations) {
    fail(s, Outcome::too_deep);
    return false;
  }
  return true;
}

void leave_operation(State& s) { --s.nesting_depth; }

Value add_exp(State& s);

// <unm-exp> ::= '(' <add-exp> ')' | <digit> { <digit> }
Value unm_exp(State& s) {
  if (s.rest.empty()) return fail(s, Outcome::syntax_error);
  if (s.rest.front() == '(') {
    if (s.open_groups == max_open_groups) return fail(s, Outcome::too_deep);
    ++s.open_groups;
    drop_first(s.rest);
    const Value v = add_exp(s);
    --s.open_groups;
    if (failed(s)) return 0;
    if (!starts_with(s, ')')) return fail(s, Outcome::syntax_error);
    drop_first(s.rest);
    return v;
  }
  // A second sign lands here too and is reported at itself.
  if (!is_digit(s.rest.front())) return fail(s, Outcome::syntax_error);
  Value v = 0;
  while (!s.rest.empty() && is_digit(s.rest.front())) {
    v = common::append_digit(v, s.rest.front() - '0');
    drop_first(s.rest);
  }
  return v;
}

// <num-exp> ::= [ '+' | '-' ] <unm-exp>
Value num_exp(State& s) {
  if (s.rest.empty()) return fail(s, Outcome::syntax_error);
  if (starts_with(s, '+')) {
    drop_first(s.rest);
    return unm_exp(s);
  }
  if (starts_with(s, '-')) {
    drop_first(s.rest);
    return common::negate(unm_exp(s));
  }
  return unm_exp(s);
}

// One binary operation, from its operator (the first character of rest) to the
// combined value. It is pending until its right operand, read by operand, has
// been combined with left. The guard is entered before the operator is dropped,
// so a seventh pending operation is refused even where its operand is missing.
Value operation(State& s, Value left, Value (*operand)(State&)) {
  if (!enter_operation(s)) return 0;
  const char op = s.rest.front();
  drop_first(s.rest);
  const Value right = operand(s);
  if (failed(s)) return 0;
  Value v = 0;
  switch (op) {
    case '+': v = common::add(left, right); break;
    case '-': v = common::subtract(left, right); break;
    case '*': v = common::multiply(left, right); break;
    default:
      if (right == 0) return fail(s, Outcome::zero_divisor);
      v = common::divide(left, right);
  }
  leave_operation(s);
  return v;
}

// <mul-exp> ::= <num-exp> { ( '*' | '/' ) <num-exp> }
Value mul_exp(State& s) {
  Value v = num_exp(s);
  while (!failed(s) && (starts_with(s, '*') || starts_with(s, '/'))) v = operation(s, v, num_exp);
  return v;
}

// <add-exp> ::= <mul-exp> { ( '+' | '-' ) <mul-exp> }
Value add_exp(State& s) {
  Value v = mul_exp(s);
  while (!failed(s) && (starts_with(s, '+') || starts_with(s, '-'))) v = operation(s, v, mul_exp);
  return v;
}

}  // namespace

Result evaluate(std::string_view text) {
  State s{text};
  const Value v = add_exp(s);
  return {s.outcome, v, s.rest};
}

}  // namespace exp_core
