// SPDX-License-Identifier: ISC
// Writes a seed corpus for the fuzzers: each text that a case file hands a
// program (the first argument of a row), one file each.
//
//   make_seeds OUTDIR CASES...
#include <cstdio>
#include <fstream>
#include <string>

#include "../tests/support/case_file.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTDIR CASES...\n", argv[0]);
    return 2;
  }
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    const cases::CaseFile file = cases::read_case_file(argv[i]);
    if (!file.error.empty()) {
      std::fprintf(stderr, "%s\n", file.error.c_str());
      return 1;
    }
    for (const cases::Row& row : file.rows) {
      const cases::Fields arguments = row.fields(0);
      const std::string text = arguments.empty() ? "" : arguments.front();
      if (text.size() > 8192) continue;  // the long ones say nothing new to a fuzzer
      std::ofstream(std::string(argv[1]) + "/seed_" + std::to_string(written++), std::ios::binary) << text;
    }
  }
  std::printf("%d seeds in %s\n", written, argv[1]);
  return 0;
}
