// SPDX-License-Identifier: ISC
// In-process speed of the three cores, in bytes of expression per second.
//
// Each core evaluates a short expression, of 126 characters, and a 100 KiB
// one, of two kinds: a sum of ones, the input of the growth measurement in
// bench/measure, and a mix of all four operators, whose divisions cost what a
// division costs.
#include <benchmark/benchmark.h>

#include <string>

#include "exp/exp.hpp"
#include "miniexp/miniexp.hpp"
#include "stackexp/stackexp.hpp"

namespace {

// "1+1+1..." or "1+2*3-4/5+..." up to size bytes: within every core's limits.
std::string expression(std::size_t size, std::string_view operators) {
  std::string text = "1";
  for (std::size_t i = 0; text.size() + 2 <= size; ++i) {
    text += operators[i % operators.size()];
    text += operators.size() == 1 ? '1' : static_cast<char>('1' + i % 9);
  }
  return text;
}

const std::string short_sum = expression(126, "+");
const std::string long_sum = expression(100 * 1024, "+");
const std::string short_mix = expression(126, "+*-/");
const std::string long_mix = expression(100 * 1024, "+*-/");

template <typename Result>
void evaluate(benchmark::State& state, Result (*core)(std::string_view), const std::string* text) {
  for (auto _ : state) benchmark::DoNotOptimize(core(*text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text->size()));
}

}  // namespace

BENCHMARK_CAPTURE(evaluate, exp_sum_126, exp_core::evaluate, &short_sum);
BENCHMARK_CAPTURE(evaluate, exp_sum_100k, exp_core::evaluate, &long_sum);
BENCHMARK_CAPTURE(evaluate, exp_mix_126, exp_core::evaluate, &short_mix);
BENCHMARK_CAPTURE(evaluate, exp_mix_100k, exp_core::evaluate, &long_mix);
BENCHMARK_CAPTURE(evaluate, stackexp_sum_126, stackexp_core::evaluate, &short_sum);
BENCHMARK_CAPTURE(evaluate, stackexp_sum_100k, stackexp_core::evaluate, &long_sum);
BENCHMARK_CAPTURE(evaluate, stackexp_mix_126, stackexp_core::evaluate, &short_mix);
BENCHMARK_CAPTURE(evaluate, stackexp_mix_100k, stackexp_core::evaluate, &long_mix);
BENCHMARK_CAPTURE(evaluate, miniexp_sum_126, miniexp_core::evaluate, &short_sum);
BENCHMARK_CAPTURE(evaluate, miniexp_sum_100k, miniexp_core::evaluate, &long_sum);
BENCHMARK_CAPTURE(evaluate, miniexp_mix_126, miniexp_core::evaluate, &short_mix);
BENCHMARK_CAPTURE(evaluate, miniexp_mix_100k, miniexp_core::evaluate, &long_mix);

BENCHMARK_MAIN();
