// SPDX-License-Identifier: ISC
// The three cores against each other: the fuzzer's bytes choose a well-formed
// expression that all three accept, and the three must agree on its value.
//
// The expression keeps within every program's limits: at most one sign to an
// operand, no blanks, literals up to 2147483647 (stackexp refuses larger ones),
// at most six binary operations pending (exp) and at most six groups open,
// which keeps stackexp's operator stack below its 32 entries (a group holds
// '(' and at most two binary and one unary code).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/value.hpp"
#include "exp/exp.hpp"
#include "finding.hpp"
#include "miniexp/miniexp.hpp"
#include "outcomes.hpp"
#include "stackexp/stackexp.hpp"

namespace {

using common::Value;

constexpr int max_groups = 6;
constexpr std::size_t max_length = 4096;

// Writes the expression and works out its value as the grammar reads it.
struct Generator {
  explicit Generator(FuzzedDataProvider& source) : in(source) {}

  FuzzedDataProvider& in;
  std::string text;
  int groups = 0;
  bool zero_divisor = false;
  // miniexp moves the sign of a term's operands onto its dividend: -(a / b)
  // becomes (-a) / b, which is another quotient only where a is -2147483648
  // (its negation wraps to itself).
  bool most_negative_dividend = false;

  bool more() { return text.size() < max_length && in.ConsumeBool(); }

  Value add_exp(int pending) {
    Value v = mul_exp(pending);
    while (pending < exp_core::max_pending_operations && more()) {
      const bool plus = in.ConsumeBool();
      text += plus ? '+' : '-';
      const Value right = mul_exp(pending + 1);
      v = plus ? common::add(v, right) : common::subtract(v, right);
    }
    return v;
  }

  Value mul_exp(int pending) {
    Value v = operand(pending);
    while (pending < exp_core::max_pending_operations && more()) {
      const bool times = in.ConsumeBool();
      text += times ? '*' : '/';
      const Value right = operand(pending + 1);
      if (times) {
        v = common::multiply(v, right);
      } else if (right == 0) {
        zero_divisor = true;
      } else {
        if (v == INT32_MIN) most_negative_dividend = true;
        v = common::divide(v, right);
      }
    }
    return v;
  }

  Value operand(int pending) {
    const int sign = in.ConsumeIntegralInRange<int>(0, 2);  // none, '+', '-'
    if (sign != 0) text += sign == 1 ? '+' : '-';
    Value v = 0;
    if (groups < max_groups && more()) {
      ++groups;
      text += '(';
      v = add_exp(pending);
      text += ')';
      --groups;
    } else {
      text.append(static_cast<std::size_t>(in.ConsumeIntegralInRange<int>(0, 2)), '0');
      v = in.ConsumeBool() ? in.ConsumeIntegralInRange<Value>(0, 20) : in.ConsumeIntegralInRange<Value>(0, INT32_MAX);
      text += std::to_string(v);
    }
    return sign == 2 ? common::negate(v) : v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  finding::unwatch();
  FuzzedDataProvider in(data, size);
  Generator g(in);
  const Value want = g.add_exp(0);
  finding::watch("fuzz_differential", "the three cores agree on the value of an expression within their limits",
                 g.text);

  const exp_core::Result e = exp_core::evaluate(g.text);
  const stackexp_core::Result s = stackexp_core::evaluate(g.text);
  const miniexp_core::Result m = miniexp_core::evaluate(g.text);
  // What each gave, and what the expression's value is.
  const auto disagree = [&](const char* what) {
    finding::fail(std::string(what) + ": " +
                  (g.zero_divisor ? std::string("it has a zero divisor") : "its value is " + std::to_string(want)) +
                  "; " + finding::gave("exp", e, finding::exp_outcomes) + ", " +
                  finding::gave("stackexp", s, finding::stackexp_outcomes) + ", " +
                  finding::gave("miniexp", m, finding::miniexp_outcomes));
  };

  // Where miniexp's quotient may differ, so may every value after it, a
  // divisor included: it must still end with a value or a zero divisor.
  const bool miniexp_agrees = !g.most_negative_dividend;
  if (!miniexp_agrees && m.outcome == miniexp_core::Outcome::too_deep) disagree("miniexp too deep");

  if (g.zero_divisor) {
    if (e.outcome != exp_core::Outcome::zero_divisor) disagree("exp missed a zero divisor");
    if (s.outcome != stackexp_core::Outcome::zero_divisor) disagree("stackexp missed a zero divisor");
    if (miniexp_agrees && m.outcome != miniexp_core::Outcome::zero_divisor) disagree("miniexp missed a zero divisor");
    return 0;
  }
  if (e.outcome != exp_core::Outcome::value || !e.rest.empty() || e.value != want) disagree("exp differs");
  if (s.outcome != stackexp_core::Outcome::value || s.value != want) disagree("stackexp differs");
  if (miniexp_agrees && (m.outcome != miniexp_core::Outcome::value || m.value != want)) disagree("miniexp differs");
  return 0;
}
