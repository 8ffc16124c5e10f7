#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Checks the programs for WebAssembly as a release build of their own in
# BUILD gives them: each module imports the five calls of WASI that the
# boundary makes (args_sizes_get, args_get, fd_write, poll_oneoff, proc_exit)
# and nothing else, exports _start and memory alone, and is at most the goal
# `module` of bench/goals (8 KiB). Skipped (77) without wabt's wasm-objdump.
#
#   tests/wasm/check_module.sh SOURCE BUILD
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_module.sh SOURCE BUILD" >&2; exit 2; }
source=$1 build=$2
# The goal's bound, "at most N", from its row of bench/goals (name | bound |
# unit | held | what).
goal=$(awk -F'|' '{ gsub(/^[ \t]+|[ \t]+$/, "", $1) } $1 == "module" { gsub(/^[ \t]+|[ \t]+$/, "", $2); print $2 }' \
  "$source/bench/goals")
[[ $goal =~ ^at\ most\ ([0-9]+)$ ]] ||
  { echo "check_module.sh: bench/goals has no goal module of at most N bytes, but \"${goal}\"" >&2; exit 1; }
limit=${BASH_REMATCH[1]}
if ! command -v wasm-objdump >/dev/null; then
  echo "skipped: wasm-objdump, which reads the modules, is not installed (Debian: wabt)"
  exit 77
fi

cmake -S "$source" -B "$build" -G Ninja --toolchain "$source/cmake/wasm32-wasi.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF >"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
cmake --build "$build" --target exp stackexp miniexp >>"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }

# The entries of a section of wasm-objdump -x, as "module.name" for an
# import and "name" for an export, sorted, on one line.
entries() {
  sed -n "/^$2\[/,/^[A-Z][a-z]*\[/p" <<<"$1" | sed -n "s/.*$3 \"\{0,1\}\([A-Za-z0-9_.]*\)\"\{0,1\}\$/\1/p" | sort | tr '\n' ' '
}
expected_imports="wasi_snapshot_preview1.args_get wasi_snapshot_preview1.args_sizes_get wasi_snapshot_preview1.fd_write \
wasi_snapshot_preview1.poll_oneoff wasi_snapshot_preview1.proc_exit "
status=0
# Says why the module fails, where the condition holds.
refuse() {
  if eval "$1"; then
    echo "$program.wasm $2" >&2
    status=1
  fi
}
for program in exp stackexp miniexp; do
  module=$build/$program.wasm
  headers=$(wasm-objdump -x "$module")
  imports=$(entries "$headers" Import '<-')
  exports=$(entries "$headers" Export '->')
  size=$(stat -c %s "$module")
  refuse '[ "$imports" != "$expected_imports" ]' "imports ${imports:-nothing}, not the five calls of WASI alone"
  refuse '[ "$exports" != "_start memory " ]' "exports ${exports:-nothing}, not _start and memory alone"
  refuse '[ "$size" -gt "$limit" ]' "is $size bytes, over $limit"
  echo "$program.wasm: $size bytes ($(gzip -9n <"$module" | wc -c) gzipped), imports ${imports% }, exports ${exports% }"
done
exit "$status"
