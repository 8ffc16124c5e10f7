#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Installs a build into a temporary prefix and builds the example of
# exptools.3 against the library installed there, as a user would: through
# pkg-config, through CMake's find_package (exptools::exptools), and through
# pkg-config again against the static archive. Each build runs the page's
# transcript of the example and must write what the page says. The Python
# module, installed beside, runs over the installed library.
#
#   tests/lib/check_installed.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=${1:?usage: check_installed.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: check_installed.sh BUILD_DIR SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() {
  echo "installed library check: $*" >&2
  exit 1
}
page=$source/man/exptools.3

# The page's EXAMPLES: the first .nf block is the program, the second its
# transcript, with the page's escapes turned back into characters.
blocks=$(awk '
  /^\.SH/ { in_examples = ($0 ~ /^\.SH +EXAMPLES/); next }
  !in_examples { next }
  /^\.nf/ { block++; inside = 1; next }
  /^\.fi/ { inside = 0; next }
  inside && block <= 2 {
    line = $0
    gsub(/\\-/, "-", line); gsub(/\\\(aq/, "\047", line); gsub(/\\e/, "\\", line); gsub(/\\&/, "", line)
    printf "%d\t%s\n", block, line
  }' "$page")
sed -n 's/^1\t//p' <<<"$blocks" >"$work/example.c"
sed -n 's/^2\t//p' <<<"$blocks" >"$work/transcript"
grep -q '^#include <exptools.h>' "$work/example.c" || fail "$page's EXAMPLES has no program"
grep -q '^\$ ' "$work/transcript" || fail "$page's EXAMPLES has no transcript"

libdir=$(dirname "$(dirname "$(find "$prefix" -name exptools.pc)")")
export PKG_CONFIG_PATH=$libdir/pkgconfig
# Runs the transcript's commands with the program built as ./a.out in folder,
# and compares what they write with the page.
run_transcript() {
  local folder=$1 got=
  while IFS= read -r line; do
    if [[ $line == '$ '* ]]; then
      got+="$line"$'\n'
      got+=$(cd "$folder" && LD_LIBRARY_PATH=$libdir sh -c "${line#\$ }" 2>&1)$'\n'
    fi
  done <"$work/transcript"
  expected=$(cat "$work/transcript")$'\n'
  [ "$got" = "$expected" ] || fail "$2: the example wrote
$got
where the page says
$expected"
}

mkdir "$work/pkg-config"
# shellcheck disable=SC2046
cc -Wall -Werror -o "$work/pkg-config/a.out" "$work/example.c" $(pkg-config --cflags --libs exptools) ||
  fail "the example did not build through pkg-config"
run_transcript "$work/pkg-config" "built through pkg-config"
readelf -d "$work/pkg-config/a.out" | grep -q 'NEEDED.*\[libexptools\.so\.1\]' ||
  fail "the example built through pkg-config does not need libexptools.so.1"

mkdir "$work/static"
# shellcheck disable=SC2046
cc -Wall -Werror -o "$work/static/a.out" "$work/example.c" $(pkg-config --cflags exptools) "$libdir/libexptools.a" ||
  fail "the example did not build against the static archive"
run_transcript "$work/static" "built against the static archive"

mkdir "$work/cmake"
cp "$work/example.c" "$work/cmake/"
cat >"$work/cmake/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(example C)
find_package(exptools 1 REQUIRED)
add_executable(a.out example.c)
target_link_libraries(a.out PRIVATE exptools::exptools)
CMAKE
cmake -S "$work/cmake" -B "$work/cmake/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null ||
  fail "find_package(exptools) did not find the installed library"
cmake --build "$work/cmake/build" >/dev/null || fail "the example did not build through find_package"
run_transcript "$work/cmake/build" "built through find_package"

# The Python module, where python3 finds a package's modules below the
# prefix, over the installed library: a call, and a program it does not know.
got=$(PYTHONPATH=$prefix/lib/python3/dist-packages LD_LIBRARY_PATH=$libdir python3 -c '
import exptools
print(exptools.exp("1+2*3"), exptools.miniexp(["1/0"]), exptools.stackexp(b""))
try:
    exptools.run(3, "1")
except ValueError as e:
    print(e)
') || fail "the installed Python module did not run"
[ "$got" = "(b'7', b'', 0) (b'', b'Divide error\r\n', 3) (b'', b'', 0)
no such program: 3" ] || fail "the installed Python module gave: $got"
echo "installed library check: the example of exptools.3 builds through pkg-config, find_package and the archive, and writes what the page says; the Python module runs"
