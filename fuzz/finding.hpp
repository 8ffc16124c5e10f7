// SPDX-License-Identifier: ISC
// What a fuzz target says of a finding: the property it holds, the input as
// the case files write text (so that it can go into a row as it stands), and
// what each program gave; then it aborts, which libFuzzer counts as a finding
// and saves the input of.
//
//   finding::watch("fuzz_exp", "the exp core ends with an outcome", text);
//   if (...) finding::fail("exp gave " + ...);
//
// A fault that kills the process before any check (a division that traps, a
// wild access, undefined behaviour) is reported by the sanitizers, which the
// fuzz build always has; finding.cpp adds the watched property and input to
// the summary line that ends each of their reports.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace finding {

struct Watched {
  const char* target = "";
  const char* property = "";
  std::string_view input;
};
inline Watched watched;

// Writes text to standard error with write(2) alone, as a sanitizer's
// report, which may come from a signal handler, needs.
inline void say(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(2, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The input in the case files' quoted form (as tests/support/case_file.cpp
// writes it, but for \r \n \t, here \x0D \x0A \x09), a byte at a time and
// without the heap, as a sanitizer's report needs.
inline void say_escaped(std::string_view bytes) {
  say("\"");
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    const char hex[] = {'\\', 'x', "0123456789ABCDEF"[b >> 4], "0123456789ABCDEF"[b & 0xF]};
    if (c == '"' || c == '\\') {
      const char escape[] = {'\\', c};
      say({escape, 2});
    } else if (b >= 32 && b <= 126) {
      say({&c, 1});
    } else {
      say({hex, 4});
    }
  }
  say("\"");
}

inline void say_property() {
  if (*watched.target == '\0') return;  // a target that watches nothing, or not yet
  say(watched.target);
  say(": ");
  say(watched.property);
  say(", but not for the input ");
  say_escaped(watched.input);
  say("\n");
}

// The property that the target checks on this input.
inline void watch(const char* target, const char* property, std::string_view input) {
  watched = {target, property, input};
}

// Forgets the last input's property, before a target's work that comes
// ahead of its watch: the last input is gone, and a report then names none.
inline void unwatch() { watched = {}; }

// What a core gave, for fail(): "exp gave value 7", "stackexp gave rejected".
// names are the names of the program's outcomes, in their order (outcomes.hpp);
// the first is the value, which comes with it.
template <typename Result>
std::string gave(const char* program, const Result& r, std::span<const char* const> names) {
  const auto outcome = static_cast<std::size_t>(r.outcome);
  std::string text = std::string(program) + " gave " + (outcome < names.size() ? names[outcome] : "?");
  return outcome == 0 ? text + " " + std::to_string(r.value) : text;
}

// The watched property does not hold: says so, with what each program gave.
[[noreturn]] inline void fail(const std::string& gave) {
  say_property();
  say("  ");
  say(gave);
  say("\n");
  std::abort();
}

}  // namespace finding
