#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# The coverage report: line and branch coverage of each file of src/, from the
# counters that the tests left in the build folder, as text on standard output
# and in coverage/report.txt, and as HTML in coverage/index.html.
#
#   tests/coverage/report.sh SOURCE_DIR BUILD_DIR GCOV
#   tests/coverage/report.sh --print BUILD_DIR
#
# The second form, which CTest runs once every test has ended, prints the
# text of the report that the run made, if it made one: CTest shows no output
# of a test that passed.
#
# Without gcovr, it is installed with apt-get where this runs as root and
# apt-get exists; otherwise the report is skipped (status 77) and says how to
# have it. It sets no threshold: a figure is there to be read.
set -euo pipefail
if [ "${1:-}" = --print ]; then
  out=${2:?usage: report.sh --print BUILD_DIR}/coverage
  if [ -f "$out/report.txt" ] && [ ! -e "$out/printed" ]; then
    cat "$out/report.txt"
    touch "$out/printed"
  fi
  exit 0
fi
source_dir=$(cd "${1:?usage: report.sh SOURCE_DIR BUILD_DIR GCOV}" && pwd)
build_dir=$(cd "${2:?usage: report.sh SOURCE_DIR BUILD_DIR GCOV}" && pwd)
gcov=${3:?usage: report.sh SOURCE_DIR BUILD_DIR GCOV}
out=$build_dir/coverage

if ! command -v gcovr >/dev/null && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  echo "coverage: installing gcovr with apt-get"
  { apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends gcovr >/dev/null; } ||
    echo "coverage: could not install gcovr" >&2
fi
if ! command -v gcovr >/dev/null; then
  echo "coverage report skipped: gcovr is not installed (Debian: apt-get install gcovr; or pip install gcovr)"
  exit 77
fi
if [ -z "$(find "$build_dir" -name '*.gcda' -print -quit)" ]; then
  echo "coverage report skipped: no counters in $build_dir, so no test of this run ran"
  exit 77
fi

# The lines are counted in every object, the branches in src/'s own objects
# only: in the programs and cores as they are built. A test's own object holds
# copies of src/'s inline code compiled into its calls (an always_inline one
# once at each call, each taking the one path that call is about), whose
# branches gcov numbers apart from the programs', so they count for their
# lines alone. The programs and cores are built without exceptions: the
# exception edges that GCC gives a call where exceptions are on are left out.
rm -rf "$out"
mkdir -p "$out"
cd "$source_dir"
count() {
  gcovr --root . --filter src/ --object-directory "$build_dir" --gcov-executable "$gcov" --exclude-throw-branches "$@"
}
count --json "$out/src.json" "$build_dir/src"
count --json "$out/tests.json" "$build_dir/tests"
python3 - "$out/tests.json" <<'EOF_PY'
import json, sys
with open(sys.argv[1]) as f:
    counts = json.load(f)
for source in counts["files"]:
    for line in source["lines"]:
        line["branches"] = []
with open(sys.argv[1], "w") as f:
    json.dump(counts, f)
EOF_PY
gcovr --root . --add-tracefile "$out/src.json" --add-tracefile "$out/tests.json" --json "$out/coverage.json"
{
  gcovr --root . --add-tracefile "$out/coverage.json" --txt
  gcovr --root . --add-tracefile "$out/coverage.json" --txt --branches
} >"$out/report.txt"
gcovr --root . --add-tracefile "$out/coverage.json" --html-details "$out/index.html" \
  --html-title "exptools: coverage of src/ by the unit and end-to-end tests"
echo "coverage: line by line in $out/index.html" >>"$out/report.txt"
cat "$out/report.txt"
