#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Runs fuzz targets for a bounded time, seeded from the case files.
#
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
#
# BUILD_DIR is a build of the fuzz preset (cmake --workflow --preset fuzz
# builds build/fuzz and runs each target for a few seconds). Each target keeps
# its corpus in BUILD_DIR/corpus/TARGET, so a later run goes on from there.
# fuzz/regressions holds inputs that once found a fault; every run replays
# them first. With no TARGET, it runs every target the build lists.
#
# Its status: 0 when no target found anything, 1 for a finding (written to
# BUILD_DIR/TARGET-crash-..., or -timeout-, -oom-), and 77, which the tests
# count as skipped, only when a target is not built. libFuzzer's own status
# for a finding is never passed on: by default it is 77 too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ] && [ -f "$build/fuzz_targets" ]; then
  read -r -a names <"$build/fuzz_targets"
  targets=("${names[@]/#/fuzz_}")
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets listed in $build (fuzz/build.sh builds them)"; exit 77; }

for target in "${targets[@]}"; do
  if [ ! -x "$build/$target" ]; then
    echo "$target skipped: it is not built in $build (fuzz/build.sh builds it, where clang and libFuzzer are installed)"
    exit 77
  fi
done
for target in "${targets[@]}"; do
  # Each target's seeds are its own, so that runs of several at once never
  # write the same files.
  seeds=$build/seeds/$target
  mkdir -p "$seeds"
  "$build/make_seeds" "$seeds" "$here"/../tests/e2e/*.cases "$here"/../tests/unit/*.cases >/dev/null
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  log=$build/$target.log
  status=0
  "$build/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=8192 \
    -error_exitcode=1 -timeout_exitcode=1 -dict="$here/exptools.dict" -print_final_stats=1 \
    -artifact_prefix="$build/$target-" "$corpus" "$seeds" "$here/regressions" >"$log" 2>&1 ||
    status=$?
  if [ "$status" -ne 0 ]; then
    grep -a -v -E '^#[0-9]+ +(NEW|REDUCE|pulse)' "$log" | tail -n 60
    echo "$target: a finding (status $status): see $log"
    exit 1
  fi
  grep -a -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
done
