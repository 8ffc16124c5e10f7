#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Configures and builds the fuzz preset (build/fuzz), where clang and its
# libFuzzer are installed. Without them it says what is missing and ends with
# status 77, which the test command counts as skipped.
#
#   fuzz/build.sh SOURCE_DIR
set -euo pipefail
source=${1:?usage: fuzz/build.sh SOURCE_DIR}
cd "$source"
if ! command -v clang++ >/dev/null; then
  echo "fuzzing skipped: clang++ is not installed (Debian: clang)"
  exit 77
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer -o "$probe/probe" "$probe/probe.cpp" 2>"$probe/why"; then
  echo "fuzzing skipped: clang++ cannot link libFuzzer (Debian: libclang-rt-dev):"
  cat "$probe/why"
  exit 77
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
