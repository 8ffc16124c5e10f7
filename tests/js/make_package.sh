#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Makes the JavaScript package and the page in OUT (OUT/package/,
# OUT/index.html: src/js/make.mjs) from a release build of the modules of
# their own in OUT/wasm-release, as packaging/dist makes them. Skipped (77)
# without node, or without clang 14's C++ headers for wasm32.
#
#   tests/js/make_package.sh SOURCE OUT
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: make_package.sh SOURCE OUT" >&2; exit 2; }
source=$1 out=$2
# None of an earlier run is left for the tests where this one is skipped.
rm -rf "$out/package" "$out/index.html"
if ! command -v node >/dev/null; then
  echo "skipped: node, which runs the modules, is not installed (Debian: nodejs)"
  exit 77
fi
if ! command -v clang++-14 >/dev/null || [ ! -d /usr/lib/llvm-14/include/wasm32-wasi/c++/v1 ]; then
  echo "skipped: clang 14 for wasm32 is not installed (Debian: clang-14 lld-14 libc++-14-dev-wasm32 libc++abi-14-dev-wasm32)"
  exit 77
fi
build=$out/wasm-release
mkdir -p "$out"
cmake -S "$source" -B "$build" -G Ninja --toolchain "$source/cmake/wasm32-wasi.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF >"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
cmake --build "$build" --target exp stackexp miniexp >>"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
version=$(sed -n 's/^EXPTOOLS_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
node "$source/src/js/make.mjs" "$build" "$version" "$out"
