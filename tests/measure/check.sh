#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Builds the release programs in a folder of their own, so as to race no other
# test's build, and holds them to the goals with bench/measure --check: the
# instructions per call and per byte, and the stripped sizes. Skipped (status
# 77) without valgrind, or where the release build is not freestanding.
#
#   tests/measure/check.sh SOURCE_DIR BUILD_DIR CXX_COMPILER
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: check.sh SOURCE_DIR BUILD_DIR CXX_COMPILER" >&2; exit 2; }
source=$1 build=$2 compiler=$3
# Said before the build, which would otherwise be made for nothing.
command -v valgrind >/dev/null || { echo "valgrind is not installed (Debian package valgrind)"; exit 77; }
# quietly COMMAND...: runs COMMAND, and shows what it said only if it failed.
quietly() {
  local said
  said=$("$@" 2>&1) || { printf '%s\n' "$said"; echo "failed: $*"; exit 1; }
}
quietly cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_COMPILER="$compiler"
quietly cmake --build "$build"
exec "$source/bench/measure" --check "$build"
