// SPDX-License-Identifier: ISC
// What bench/library counts with callgrind: one library call of exp on
// 1+2*3 (library_call), and the work of the program inside it, exp's core
// evaluating the word and its decimal output, the value in decimal written
// by one system call (core_call). Each is
// a function of its own, which callgrind's --toggle-collect counts with its
// callees, after a first call that the count leaves out.
#include <sys/uio.h>

#include <cstdio>
#include <string_view>

#include "common/decimal.hpp"
#include "exp/exp.hpp"
#include "exptools.h"

namespace {

char out[64];
char err[64];

}  // namespace

[[gnu::noinline]] int library_call() {
  exptools_result r;
  exptools_run(EXPTOOLS_EXP, "1+2*3", out, sizeof out, err, sizeof err, &r);
  return r.status;
}

[[gnu::noinline]] int core_call() {
  const exp_core::Result result = exp_core::evaluate(std::string_view("1+2*3"));
  const common::Decimal text = common::decimal(result.value);
  const iovec piece{const_cast<char*>(text.view().data()), text.view().size()};
  return static_cast<int>(writev(1, &piece, 1));
}

// The first calls bind the C library's functions that the library and the
// core's output call (strlen, memcpy, writev), which the dynamic loader does
// once for the process.
[[gnu::noinline]] void first_call() {
  writev(1, nullptr, 0);
  exptools_result r;
  exptools_run(EXPTOOLS_EXP, "1+2*3", out, sizeof out, err, sizeof err, &r);
}

int main() {
  first_call();
  const int status = library_call();
  const int size = core_call();
  std::printf(" %s %d %d\n", out, status, size);
  return 0;
}
