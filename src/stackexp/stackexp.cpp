#include "stackexp/stackexp.hpp"

#include <cstdint>

namespace stackexp_core {
namespace {

using common::Value;

struct Stacks {
  char operators[stack_size];  // '(', '+', '-', '*', '/', '~' or '_'
  int operator_count = 0;
  Value operands[stack_size];
  int operand_count = 0;
  Outcome outcome = Outcome::value;  // the first failure; value while there is none
};

bool fail(Stacks& s, Outcome outcome) {
  s.outcome = outcome;
  return false;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_unary(char code) { return code == '~' || code == '_'; }

char top_operator(const Stacks& s) { return s.operator_count == 0 ? '\0' : s.operators[s.operator_count - 1]; }

// How tightly a code binds. An incoming binary operator reduces every code
// above it that binds at least as tightly, which makes all four left-
// associative; '(' binds least, so it stops every reduction.
int precedence(char code) {
  switch (code) {
    case '+': case '-': return 1;
    case '*': case '/': return 2;
    case '~': case '_': return 3;
    default: return 0;
  }
}

bool push_operator(Stacks& s, char code) {
  if (s.operator_count == stack_size) return fail(s, Outcome::rejected);
  s.operators[s.operator_count++] = code;
  return true;
}

bool push_operand(Stacks& s, Value v) {
  if (s.operand_count == stack_size) return fail(s, Outcome::rejected);
  s.operands[s.operand_count++] = v;
  return true;
}

// Applies the top operator to the top operand (unary) or the top two (binary),
// leaves the result in their place and pops the operator. The right operand is
// the top one; the left one was pushed before it.
bool reduce(Stacks& s) {
  if (s.operand_count == 0 || s.operator_count == 0) return fail(s, Outcome::rejected);
  const Value b = s.operands[s.operand_count - 1];
  const char c = s.operators[s.operator_count - 1];
  Value a = b;
  if (c == '_') {
    a = common::negate(b);
  } else if (c != '~') {
    if (--s.operand_count == 0) return fail(s, Outcome::rejected);
    a = s.operands[s.operand_count - 1];
  }
  switch (c) {
    case '+': a = common::add(a, b); break;
    case '-': a = common::subtract(a, b); break;
    case '*': a = common::multiply(a, b); break;
    case '/':
      if (b == 0) return fail(s, Outcome::zero_divisor);
      a = common::divide(a, b);
      break;
    case '~': case '_': break;
    default: return fail(s, Outcome::rejected);  // a '(' never closed
  }
  s.operands[s.operand_count - 1] = a;
  --s.operator_count;
  return true;
}

// Reduces while the top code binds at least as tightly as precedence.
bool reduce_down_to(Stacks& s, int min_precedence) {
  while (s.operator_count > 0 && precedence(top_operator(s)) >= min_precedence)
    if (!reduce(s)) return false;
  return true;
}

// A literal: the run of digits at text[i], no greater than 2147483647, with any
// number of leading zeros. Moves i past it.
bool push_literal(Stacks& s, std::string_view text, std::size_t& i) {
  // n stays below 2^31 before each step, so n * 10 + 9 fits in 64 bits.
  std::uint64_t n = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    n = n * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (n > 2147483647U) return fail(s, Outcome::rejected);
  }
  return push_operand(s, static_cast<Value>(n));
}

enum class Action { reject, literal, sign, binary, open, close, skip };

// What a character does where an operand is expected, and where an operator is.
struct Rule {
  Action where_operand, where_operator;
};

Rule rule(char c) {
  switch (c) {
    case '+': case '-': return {Action::sign, Action::binary};
    case '*': case '/': return {Action::reject, Action::binary};
    case '(': return {Action::open, Action::reject};
    case ')': return {Action::reject, Action::close};
    case ' ': case '\t': return {Action::skip, Action::skip};
    default: return is_digit(c) ? Rule{Action::literal, Action::reject} : Rule{Action::reject, Action::reject};
  }
}

// Scans the text once; false at the first rejection or zero divisor.
bool scan(Stacks& s, std::string_view text) {
  bool expect_operand = true;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const Rule r = rule(c);
    bool ok = true;
    switch (expect_operand ? r.where_operand : r.where_operator) {
      case Action::reject:
        return fail(s, Outcome::rejected);
      case Action::literal:
        if (!push_literal(s, text, i)) return false;
        expect_operand = false;
        continue;  // i is already past the literal
      case Action::sign:
        // One sign to an operand: a second one, even behind blanks, is refused.
        if (is_unary(top_operator(s))) return fail(s, Outcome::rejected);
        ok = push_operator(s, c == '+' ? '~' : '_');
        break;
      case Action::binary:
        ok = reduce_down_to(s, precedence(c)) && push_operator(s, c);
        expect_operand = true;
        break;
      case Action::open:
        ok = push_operator(s, '(');
        break;
      case Action::close:
        if (!reduce_down_to(s, 1)) return false;
        if (top_operator(s) != '(') return fail(s, Outcome::rejected);
        --s.operator_count;
        expect_operand = false;
        break;
      case Action::skip:
        break;
    }
    if (!ok) return false;
    ++i;
  }
  // The end of the text closes everything; a '(' left over is refused by reduce.
  if (!reduce_down_to(s, 0)) return false;
  return s.operand_count == 1 || fail(s, Outcome::rejected);
}

}  // namespace

Result evaluate(std::string_view text) {
  Stacks s;
  if (!scan(s, text)) return {s.outcome, 0};
  return {Outcome::value, s.operands[0]};
}

}  // namespace stackexp_core
