#include "stackexp/stackexp.hpp"

#include <array>
#include <csetjmp>
#include <cstdint>

namespace stackexp_core {
namespace {

using common::Value;

// The two stacks of one evaluation. A rejection or a zero divisor ends the
// evaluation from wherever it is found: fail() records it and jumps back to
// evaluate(). (No frame in between owns anything that would need unwinding.)
struct Stacks {
  char operators[stack_size];  // '(', '+', '-', '*', '/', '~' or '_'
  int operator_count = 0;
  Value operands[stack_size];
  int operand_count = 0;
  Outcome outcome = Outcome::value;
  std::jmp_buf on_error;
};

[[noreturn]] void fail(Stacks& s, Outcome outcome) {
  s.outcome = outcome;
  std::longjmp(s.on_error, 1);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// How tightly each code binds. An incoming binary operator reduces every code
// above it that binds at least as tightly, which makes all four left-
// associative; '(' binds least, so it stops every reduction. A unary code
// binds tightest: every binary operator behind it reduces it first.
constexpr int open_precedence = 0;
constexpr int unary_precedence = 3;

constexpr std::array<std::uint8_t, 256> precedence = [] {
  std::array<std::uint8_t, 256> table{};
  table['+'] = table['-'] = 1;
  table['*'] = table['/'] = 2;
  table['~'] = table['_'] = unary_precedence;
  return table;
}();

int top_precedence(const Stacks& s) {
  return s.operator_count == 0 ? open_precedence : precedence[static_cast<unsigned char>(s.operators[s.operator_count - 1])];
}

void push_operator(Stacks& s, char code) {
  if (s.operator_count == stack_size) fail(s, Outcome::rejected);
  s.operators[s.operator_count++] = code;
}

void push_operand(Stacks& s, Value v) {
  if (s.operand_count == stack_size) fail(s, Outcome::rejected);
  s.operands[s.operand_count++] = v;
}

// Applies the top operator to the top operand (unary) or the top two (binary),
// leaves the result in their place and pops the operator. The right operand is
// the top one; the left one was pushed before it.
inline void reduce(Stacks& s) {
  if (s.operand_count == 0 || s.operator_count == 0) fail(s, Outcome::rejected);
  const char c = s.operators[--s.operator_count];
  Value& top = s.operands[s.operand_count - 1];
  if (c == '~') return;
  if (c == '_') {
    top = common::negate(top);
    return;
  }
  // A binary operator, or a '(' never closed, found at the end of the text.
  if (s.operand_count == 1 || c == '(') fail(s, Outcome::rejected);
  const Value b = top;
  Value& a = s.operands[--s.operand_count - 1];
  switch (c) {
    case '+': a = common::add(a, b); break;
    case '-': a = common::subtract(a, b); break;
    case '*': a = common::multiply(a, b); break;
    default:
      if (b == 0) fail(s, Outcome::zero_divisor);
      a = common::divide(a, b);
  }
}

// Reduces while the stack is not empty and its top code binds at least as
// tightly as min_precedence.
inline void reduce_down_to(Stacks& s, int min_precedence) {
  while (s.operator_count > 0 && top_precedence(s) >= min_precedence) reduce(s);
}

// A literal: the run of digits that starts at text, no greater than
// 2147483647, with any number of leading zeros. Returns where it ends.
const char* push_literal(Stacks& s, const char* text, const char* end) {
  // n stays below 2^31 before each step, so n * 10 + 9 fits in 64 bits.
  std::uint64_t n = 0;
  do {
    n = n * 10 + static_cast<std::uint64_t>(*text - '0');
    if (n > 2147483647U) fail(s, Outcome::rejected);
  } while (++text != end && is_digit(*text));
  push_operand(s, static_cast<Value>(n));
  return text;
}

enum class Action : std::uint8_t { reject, literal, sign, binary, open, close, skip };

// What a character does where an operand is expected, and where an operator is.
struct Rule {
  Action where_operand = Action::reject;
  Action where_operator = Action::reject;
};

constexpr std::array<Rule, 256> rules = [] {
  std::array<Rule, 256> table{};
  for (char d = '0'; d <= '9'; ++d) table[static_cast<unsigned char>(d)] = {Action::literal, Action::reject};
  table['+'] = table['-'] = {Action::sign, Action::binary};
  table['*'] = table['/'] = {Action::reject, Action::binary};
  table['('] = {Action::open, Action::reject};
  table[')'] = {Action::reject, Action::close};
  table[' '] = table['\t'] = {Action::skip, Action::skip};
  return table;
}();

// Scans the text once and leaves the value as the only operand. It stays out
// of scan_into(): a compiler keeps the locals of a function that calls setjmp
// in memory, which would slow every step of the scan.
[[gnu::noinline]] void scan(Stacks& s, std::string_view text) {
  bool expect_operand = true;
  const char* end = text.data() + text.size();
  for (const char* p = text.data(); p != end;) {
    const char c = *p;
    const Rule& rule = rules[static_cast<unsigned char>(c)];
    switch (expect_operand ? rule.where_operand : rule.where_operator) {
      case Action::reject:
        fail(s, Outcome::rejected);
      case Action::literal:
        p = push_literal(s, p, end);
        expect_operand = false;
        continue;
      case Action::sign:
        // One sign to an operand: a second one, even behind blanks, is refused.
        if (top_precedence(s) == unary_precedence) fail(s, Outcome::rejected);
        push_operator(s, c == '+' ? '~' : '_');
        break;
      case Action::binary:
        reduce_down_to(s, precedence[static_cast<unsigned char>(c)]);
        push_operator(s, c);
        expect_operand = true;
        break;
      case Action::open:
        push_operator(s, '(');
        break;
      case Action::close:
        reduce_down_to(s, open_precedence + 1);
        if (s.operator_count == 0 || s.operators[s.operator_count - 1] != '(') fail(s, Outcome::rejected);
        --s.operator_count;
        expect_operand = false;
        break;
      case Action::skip:
        break;
    }
    ++p;
  }
  // The end of the text closes everything; a '(' left over is refused by reduce.
  reduce_down_to(s, open_precedence);
  if (s.operand_count != 1) fail(s, Outcome::rejected);
}

// The jump target. It is a function of its own so that the Stacks it reads
// after a jump live in the caller, not among its own locals.
bool scan_into(Stacks& s, std::string_view text) {
  if (setjmp(s.on_error) != 0) return false;
  scan(s, text);
  return true;
}

}  // namespace

Result evaluate(std::string_view text) {
  Stacks s{};
  if (!scan_into(s, text)) return {s.outcome, 0};
  return {Outcome::value, s.operands[0]};
}

}  // namespace stackexp_core
