// SPDX-License-Identifier: ISC
// Value: the 32-bit two's-complement integer that all three programs compute in.
//
// Every operation wraps modulo 2^32. It is carried out on uint32_t, where
// overflow is defined, and converted back at the edge (a conversion that C++20
// defines as modulo 2^32), so no input can reach signed overflow.
#pragma once

#include <cstdint>

namespace common {

using Value = std::int32_t;

constexpr std::uint32_t bits(Value v) { return static_cast<std::uint32_t>(v); }
constexpr Value wrapped(std::uint32_t b) { return static_cast<Value>(b); }

constexpr Value add(Value a, Value b) { return wrapped(bits(a) + bits(b)); }
constexpr Value subtract(Value a, Value b) { return wrapped(bits(a) - bits(b)); }
constexpr Value multiply(Value a, Value b) { return wrapped(bits(a) * bits(b)); }
constexpr Value negate(Value v) { return wrapped(0U - bits(v)); }

// Truncates toward zero. The divisor must not be 0: each program reports a zero
// divisor in its own way before it gets here. -2147483648 / -1 is the one
// quotient that does not fit; it wraps to -2147483648 like the negation it is.
constexpr Value divide(Value a, Value b) { return b == -1 ? negate(a) : a / b; }

// One more decimal digit (or digit value) appended to a number being read.
constexpr Value append_digit(Value number, Value digit) { return add(multiply(number, 10), digit); }

}  // namespace common
