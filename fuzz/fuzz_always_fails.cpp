// SPDX-License-Identifier: ISC
// A target whose property fails on every input. Its test must fail: it
// proves that a finding fails a run and is never counted as skipped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { std::abort(); }
