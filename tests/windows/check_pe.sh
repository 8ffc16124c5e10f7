#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Checks the programs for Windows as a release ships them: a release build of
# their own in BUILD, each program stripped, imports from KERNEL32.dll alone
# and is at most 16 KiB (16,384 bytes).
#
#   tests/windows/check_pe.sh SOURCE BUILD
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_pe.sh SOURCE BUILD" >&2; exit 2; }
source=$1 build=$2
limit=16384
triple=x86_64-w64-mingw32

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
  if [ "$size" -gt "$limit" ]; then
    echo "$program.exe is $size bytes stripped, over $limit" >&2
    status=1
  fi
  echo "$program.exe: $size bytes stripped, imports from ${dlls% }"
done
exit "$status"
