#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Checks the programs for Windows as a release ships them: a release build of
# their own in BUILD, each program stripped, imports from KERNEL32.dll alone
# and meets the goal `size` of bench/goals, as the programs for Linux do.
#
#   tests/windows/check_pe.sh SOURCE BUILD
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_pe.sh SOURCE BUILD" >&2; exit 2; }
source=$1 build=$2
triple=x86_64-w64-mingw32

# The goal's bound, "at most N", "under N" or "at least N", from its row of
# bench/goals (name | bound | unit | held | what).
goal=$(awk -F'|' '{ gsub(/^[ \t]+|[ \t]+$/, "", $1) } $1 == "size" { gsub(/^[ \t]+|[ \t]+$/, "", $2); print $2 }' \
  "$source/bench/goals")
[[ $goal =~ ^(at most|under|at least)\ ([0-9]+)$ ]] ||
  { echo "check_pe.sh: bench/goals has no goal size of N bytes, but \"${goal}\"" >&2; exit 1; }
relation=${BASH_REMATCH[1]} bound=${BASH_REMATCH[2]}
# meets SIZE: whether SIZE meets the goal.
meets() {
  case $relation in
    "at most") [ "$1" -le "$bound" ] ;;
    under) [ "$1" -lt "$bound" ] ;;
    "at least") [ "$1" -ge "$bound" ] ;;
  esac
}

cmake -S "$source" -B "$build" -G Ninja --toolchain "$source/cmake/windows-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF >"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
cmake --build "$build" --target exp stackexp miniexp >>"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }

status=0
for program in exp stackexp miniexp; do
  stripped=$build/$program.stripped.exe
  "$triple-strip" -o "$stripped" "$build/$program.exe"
  dlls=$("$triple-objdump" -p "$stripped" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u | tr '\n' ' ')
  size=$(stat -c %s "$stripped")
  if [ "$dlls" != "KERNEL32.dll " ]; then
    echo "$program.exe imports from ${dlls:-no DLL}, not KERNEL32.dll alone" >&2
    status=1
  fi
  if ! meets "$size"; then
    echo "$program.exe is $size bytes stripped, the goal size of bench/goals is $relation $bound" >&2
    status=1
  fi
  echo "$program.exe: $size bytes stripped (goal size: $relation $bound), imports from ${dlls% }"
done
exit "$status"
