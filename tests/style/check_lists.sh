#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Checks that what is written from the project's one lists agrees with them:
# the cross-* presets are the ones cmake/targets writes from the toolchain
# files (cmake/cross-presets.json, and no other cross-* preset), every count
# of the targets that README.md and HACKING.md give is theirs, and HACKING's
# table of requirements names the packages of .ci/packages, no more and no
# fewer.
#
#   tests/style/check_lists.sh SOURCE_DIR
set -euo pipefail
source=${1:?usage: check_lists.sh SOURCE_DIR}
cd "$source"
status=0

if ! diff -u cmake/cross-presets.json <(cmake/targets --presets) >&2; then
  echo "lists check: cmake/cross-presets.json is not what cmake/targets --presets writes (above); write it again" >&2
  status=1
fi
presets=$(sed -n 's/^ *"name": "\(cross-[^"]*\)".*/\1/p' CMakePresets.json cmake/base-presets.json)
if [ -n "$presets" ]; then
  echo "lists check: cross-* presets written by hand, beside cmake/cross-presets.json: $presets" >&2
  status=1
fi

# The counts of the targets, as "the N targets of `cmake/targets`", wherever
# the lines break. HACKING.md gives one at least: a count reworded out of the
# pattern would otherwise go unchecked.
targets=$(cmake/targets | wc -l)
for doc in README.md HACKING.md; do
  for stated in $(tr -s ' \n' '  ' <"$doc" | grep -o 'the [0-9]* targets of `cmake/targets`' | cut -d' ' -f2); do
    if [ "$stated" != "$targets" ]; then
      echo "lists check: $doc counts $stated targets of cmake/targets, which lists $targets" >&2
      status=1
    fi
  done
done
if ! tr -s ' \n' '  ' <HACKING.md | grep -q 'the [0-9]* targets of `cmake/targets`'; then
  echo "lists check: HACKING.md gives no count as \"the N targets of \`cmake/targets\`\"" >&2
  status=1
fi

# The packages in the last column of HACKING's table under "## Requirements".
table=$(sed -n '/^## Requirements/,/^## /p' HACKING.md | sed -n 's/^|.*| `\([^|]*\)` |$/\1/p' | tr ' ' '\n' | LC_ALL=C sort -u)
listed=$(.ci/packages all | LC_ALL=C sort)
if [ "$table" != "$listed" ]; then
  echo "lists check: HACKING.md's requirements (<) and .ci/packages (>) name other packages:" >&2
  diff <(echo "$table") <(echo "$listed") | grep '^[<>]' >&2 || true
  status=1
fi
[ "$status" -eq 0 ] && echo "lists check: $targets targets, each with its presets; HACKING.md names the $(wc -l <<<"$listed") packages of .ci/packages"
exit "$status"
