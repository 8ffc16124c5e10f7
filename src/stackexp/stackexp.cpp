// SPDX-License-Identifier: ISC
#include "stackexp/stackexp.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "common/jump.hpp"

namespace stackexp_core {
namespace {

using common::Value;

// A rejection or a zero divisor ends the evaluation from any depth
// (common/jump.hpp): fail() jumps back to catch_failure(). Out of line and
// cold, as no step of the scan should pay for the jump's code.
using Failure = common::Failure<Outcome>;

[[noreturn, gnu::noinline, gnu::cold]] void fail(Failure& failure, Outcome outcome) {
  failure.outcome = outcome;
  COMMON_JUMP(failure.target);
}

// The codes of the operator stack ('(', '+', '-', '*', '/', and '~' and '_' for
// a sign), numbered two to a level in the order in which they bind, so that
// one comparison tells whether a code binds at least as tightly as the first
// code of a level.
//
// An incoming binary operator reduces every code above it that binds at least
// as tightly, which makes all four left-associative. A unary code binds
// tightest: every binary operator behind it reduces it first. An open group
// binds less than any operator and so stops their reductions; only the end of
// the text reduces it, and reduce() refuses it. The bottom mark under the
// stack binds least of all and stops every reduction.
enum class Code : std::uint8_t {
  bottom_mark = 0,
  open = 2,
  add = 4,
  subtract = 5,
  multiply = 6,
  divide = 7,
  unary_plus = 8,
  unary_minus = 9,
};

// The entries of the two stacks beneath their tops. They live in scan()'s
// frame, apart from the Stacks that reach them, so that what a push stores
// through a pointer cannot be taken for a top or a pointer of the Stacks, which
// then stay in registers. (Held inside the Stacks, the arrays kept the tops in
// memory, and a byte of `1+1+...` took 44.6 instructions on x86-64.)
//
// The operand stack never fills: where an operand is expected, the operands
// stacked are as many as the binary codes stacked, which the operator stack's
// own limit holds to stack_size at most (the most that the rules of reduction
// leave there is 22). With room for stack_size + 1 entries, its push needs no
// check.
struct Entries {
  Code codes[stack_size];
  common::Value operands[stack_size + 1];
};

// The two stacks of one evaluation, of stack_size entries each. Nothing but
// scan() sees them; failures reach the Failure that evaluate() owns. The top of
// each stack is held apart from the entries beneath it, so that the compiler
// keeps it in a register: every step of the scan reads a top, and most replace
// one. The entries beneath are reached through a pointer to the first unused
// one, where a push stores the old top: one register, which every target's
// addressing takes as it is, where a count would be scaled and added to the
// array's place in the frame. The entries in use, the top included, are as
// many as the pointer is past the array's start.
struct Stacks {
  Failure& failure;
  Entries& below;
  // The operator stack. With no code stacked, top_code is the bottom mark,
  // and the first push moves the mark to below.codes[0].
  Code top_code = Code::bottom_mark;
  Code* next_code = below.codes;
  // The operand stack. The first push moves the unused top_operand of the
  // empty stack to below.operands[0], where nothing reads it.
  Value top_operand = 0;
  Value* next_operand = below.operands;

  [[noreturn]] void fail(Outcome outcome) { stackexp_core::fail(failure, outcome); }
  void push_operator(Code code) {
    if (next_code == std::end(below.codes)) fail(Outcome::rejected);
    *next_code++ = top_code;
    top_code = code;
  }
  Code pop_operator() {
    const Code code = top_code;
    top_code = *--next_code;
    return code;
  }
  void push_operand(Value v) {
    *next_operand++ = top_operand;
    top_operand = v;
  }
  std::ptrdiff_t operand_count() const { return next_operand - below.operands; }
  Value pop_operand() {
    const Value v = top_operand;
    top_operand = *--next_operand;
    return v;
  }
};

// Where a reduction happens: during the scan, right after an operand, or at
// the end of the text.
enum class When : bool { scan, end };

// Pops the right operand, which is the top one, and leaves the left one, which
// was pushed before it, on top for the result to replace. During the scan
// every binary code has both, so only the end of the text looks for a missing
// one.
template <When when>
inline Value pop_right_operand(Stacks& s) {
  if (when == When::end && s.operand_count() == 1) s.fail(Outcome::rejected);
  return s.pop_operand();
}

// Applies the top code to the top operand (unary) or the top two (binary),
// leaves the result in their place and pops the code.
//
// An operand is always there. The scan reduces only where an operator is
// expected, right after an operand, and each binary code keeps its left
// operand beneath it on the stack. Only the end of the text can come with no
// operand at all, which scan() refuses before it reduces, or with a binary
// code whose right operand never came ("1+"), which pop_right_operand()
// refuses.
template <When when>
inline void reduce(Stacks& s) {
  Value& top = s.top_operand;
  switch (s.pop_operator()) {
    case Code::add: {
      const Value b = pop_right_operand<when>(s);
      top = common::add(top, b);
      break;
    }
    case Code::subtract: {
      const Value b = pop_right_operand<when>(s);
      top = common::subtract(top, b);
      break;
    }
    case Code::multiply: {
      const Value b = pop_right_operand<when>(s);
      top = common::multiply(top, b);
      break;
    }
    case Code::divide: {
      const Value b = pop_right_operand<when>(s);
      if (b == 0) s.fail(Outcome::zero_divisor);
      top = common::divide(top, b);
      break;
    }
    case Code::unary_plus:
      break;
    case Code::unary_minus:
      top = common::negate(top);
      break;
    case Code::open:
    case Code::bottom_mark:
      // A '(' never closed, found at the end of the text. (The bottom mark
      // stops every reduction, so it never comes here.)
      s.fail(Outcome::rejected);
  }
}

// The first code of a code's level: the weakest code an incoming binary
// operator reduces.
constexpr Code first_of_level(Code code) { return static_cast<Code>(static_cast<unsigned>(code) & ~1U); }

// Reduces while the top code binds at least as tightly as weakest, the first
// code of its level.
template <When when = When::scan>
inline void reduce_down_to(Stacks& s, Code weakest) {
  while (s.top_code >= weakest) reduce<when>(s);
}

// The digit's value, or 10 and more for any other character.
unsigned digit_value(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }

// A literal: the run of digits that starts at text, no greater than
// 2147483647, with any number of leading zeros. Returns where it ends.
inline const char* push_literal(Stacks& s, const char* text, const char* end) {
  // n stays below 2^31 before each step, so n * 10 + 9 fits in 64 bits.
  std::uint64_t n = digit_value(*text);
  unsigned digit;
  while (++text != end && (digit = digit_value(*text)) <= 9) {
    n = n * 10 + digit;
    if (n > INT32_MAX) s.fail(Outcome::rejected);
  }
  s.push_operand(static_cast<Value>(n));
  return text;
}

enum class Action : std::uint8_t { reject, literal, sign, binary, open, close, skip };

// What a character does where an operand is expected, and where an operator
// is, and the codes it stacks as a sign and as a binary operator. Eight bytes,
// so that a character's rule is found with a shift.
struct alignas(8) Rule {
  Action where_operand = Action::reject;
  Action where_operator = Action::reject;
  Code sign = Code::bottom_mark;
  Code binary = Code::bottom_mark;
};

constexpr std::array<Rule, 256> rules = [] {
  std::array<Rule, 256> table{};
  for (char d = '0'; d <= '9'; ++d) table[static_cast<unsigned char>(d)] = {Action::literal, Action::reject};
  table['+'] = {Action::sign, Action::binary, Code::unary_plus, Code::add};
  table['-'] = {Action::sign, Action::binary, Code::unary_minus, Code::subtract};
  table['*'] = {Action::reject, Action::binary, Code::bottom_mark, Code::multiply};
  table['/'] = {Action::reject, Action::binary, Code::bottom_mark, Code::divide};
  table['('] = {Action::open, Action::reject};
  table[')'] = {Action::reject, Action::close};
  table[' '] = table['\t'] = {Action::skip, Action::skip};
  return table;
}();

const Rule& rule_for(char c) { return rules[static_cast<unsigned char>(c)]; }

// Where an operand is expected: signs, '(' and blanks, up to and including
// the literal. Returns where the literal ends, or the end of the text.
inline const char* read_operand(Stacks& s, const char* p, const char* end) {
  for (; p != end; ++p) {
    const Rule& rule = rule_for(*p);
    switch (rule.where_operand) {
      case Action::literal:
        [[likely]] return push_literal(s, p, end);
      case Action::sign:
        // One sign to an operand: a second one, even behind blanks, is refused.
        if (s.top_code >= Code::unary_plus) s.fail(Outcome::rejected);
        s.push_operator(rule.sign);
        break;
      case Action::open:
        s.push_operator(Code::open);
        break;
      case Action::skip:
        break;
      default:
        s.fail(Outcome::rejected);
    }
  }
  return end;
}

// Where an operator is expected: ')' and blanks, up to and including a binary
// operator. Returns where the next operand may start, or the end of the text.
inline const char* read_operator(Stacks& s, const char* p, const char* end) {
  for (; p != end; ++p) {
    const Rule& rule = rule_for(*p);
    switch (rule.where_operator) {
      case Action::binary:
        [[likely]] reduce_down_to(s, first_of_level(rule.binary));
        s.push_operator(rule.binary);
        return p + 1;
      case Action::close:
        reduce_down_to(s, Code::add);
        if (s.top_code != Code::open) s.fail(Outcome::rejected);
        s.pop_operator();
        break;
      case Action::skip:
        break;
      default:
        s.fail(Outcome::rejected);
    }
  }
  return end;
}

// Scans the text once, an operand and then an operator at a time, and returns
// the value left as the only operand. It stays out of catch_failure(), whose
// locals would be kept in memory (common/jump.hpp), which would slow every
// step of the scan.
[[gnu::noinline]] Value scan(Failure& failure, std::string_view text) {
  Entries below;
  Stacks s{failure, below};
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    p = read_operand(s, p, end);
    p = read_operator(s, p, end);
  }
  // The end of the text closes everything; a '(' left over is refused by
  // reduce. A text without a literal has no operand for its signs and groups.
  if (s.operand_count() == 0) s.fail(Outcome::rejected);
  reduce_down_to<When::end>(s, Code::open);
  if (s.operand_count() != 1) s.fail(Outcome::rejected);
  return s.top_operand;
}

// The jump's target, a function of its own (common/jump.hpp).
bool catch_failure(Failure& failure, std::string_view text, Value& value) {
  if (COMMON_SET_JUMP_TARGET(failure.target) != 0) return false;
  value = scan(failure, text);
  return true;
}

}  // namespace

Result evaluate(std::string_view text) {
  Failure failure;
  Value value = 0;
  if (!catch_failure(failure, text, value)) return {failure.outcome, 0};
  return {Outcome::value, value};
}

}  // namespace stackexp_core
