#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Checks that what is written from the project's one lists agrees with them:
# the cross-* presets are the ones cmake/targets writes from the toolchain
# files (cmake/cross-presets.json, and no other cross-* preset), README's
# count of the targets is theirs, and its table of requirements names the
# packages of .ci/packages, no more and no fewer.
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

# README's counts of the targets, as "the N targets of `cmake/targets`",
# wherever its lines break.
targets=$(cmake/targets | wc -l)
for stated in $(tr -s ' \n' '  ' <README.md | grep -o 'the [0-9]* targets of `cmake/targets`' | cut -d' ' -f2); do
  if [ "$stated" != "$targets" ]; then
    echo "lists check: README.md counts $stated targets of cmake/targets, which lists $targets" >&2
    status=1
  fi
done

# The packages in the last column of README's table under "## Requirements".
readme=$(sed -n '/^## Requirements/,/^## /p' README.md | sed -n 's/^|.*| `\([^|]*\)` |$/\1/p' | tr ' ' '\n' | LC_ALL=C sort -u)
listed=$(.ci/packages all | LC_ALL=C sort)
if [ "$readme" != "$listed" ]; then
  echo "lists check: README.md's requirements (<) and .ci/packages (>) name other packages:" >&2
  diff <(echo "$readme") <(echo "$listed") | grep '^[<>]' >&2 || true
  status=1
fi
[ "$status" -eq 0 ] && echo "lists check: $targets targets, each with its presets; README names the $(wc -l <<<"$listed") packages of .ci/packages"
exit "$status"
