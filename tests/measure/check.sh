#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Builds the release programs in a folder of their own, so as to race no other
# test's build, and holds them to the goals of bench/goals that
# bench/measure --check holds: the instructions per call and per byte, and
# the stripped sizes. With a toolchain file, the build is that cross
# target's, counted under its qemu-user. Skipped (status 77) without Python
# 3, without valgrind, without the target's compiler or qemu, or where the
# release build is not freestanding.
#
#   tests/measure/check.sh SOURCE_DIR BUILD_DIR CXX_COMPILER
#   tests/measure/check.sh SOURCE_DIR BUILD_DIR --toolchain FILE
set -euo pipefail
usage="usage: check.sh SOURCE_DIR BUILD_DIR CXX_COMPILER | check.sh SOURCE_DIR BUILD_DIR --toolchain FILE"
[ $# -eq 3 ] || { [ $# -eq 4 ] && [ "$3" = --toolchain ]; } || { echo "$usage" >&2; exit 2; }
source=$1 build=$2
# A set() line of the toolchain file, without its quotes.
value() { sed -n "s/^set($1 \(.*\))\$/\1/p" "$toolchain" | tr -d '"'; }
# Said before the build, which would otherwise be made for nothing.
command -v python3 >/dev/null || { echo "python3 is not installed (Debian package python3), which runs bench/measure"; exit 77; }
if [ $# -eq 3 ]; then
  command -v valgrind >/dev/null || { echo "valgrind is not installed (Debian package valgrind)"; exit 77; }
  configure=(-DCMAKE_CXX_COMPILER="$3")
else
  toolchain=$4
  compiler=$(value exptools_triple)-g++
  command -v "$compiler" >/dev/null ||
    { echo "$compiler is not installed (Debian package $(value exptools_packages))"; exit 77; }
  emulator=qemu-$(value exptools_qemu)-static
  command -v "$emulator" >/dev/null || { echo "$emulator is not installed (Debian package qemu-user-static)"; exit 77; }
  configure=(--toolchain "$toolchain")
fi
# quietly COMMAND...: runs COMMAND, and shows what it said only if it failed.
quietly() {
  local said
  said=$("$@" 2>&1) || { printf '%s\n' "$said"; echo "failed: $*"; exit 1; }
}
quietly cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${configure[@]}"
quietly cmake --build "$build"
exec "$source/bench/measure" --check "$build"
