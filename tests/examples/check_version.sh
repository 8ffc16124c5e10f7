#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Checks that the release's version and date, which CMakeLists.txt keeps, are
# the ones the files written by hand give: the .TH line of each man page, and
# the latest release's heading of NEWS.md, which is the first one that names a
# version. What changed since stands under "## Unreleased", which a release
# renames: a tree that builds the release itself (BUILT has no "+dev") has no
# such heading.
#
#   tests/examples/check_version.sh VERSION BUILT DATE NEWS MAN_PAGE...
set -euo pipefail
[ $# -ge 5 ] || { echo "usage: check_version.sh VERSION BUILT DATE NEWS MAN_PAGE..." >&2; exit 2; }
version=$1 built=$2 date=$3 news=$4
shift 4
status=0
for page in "$@"; do
  read -r _ _ _ page_date page_version < <(grep -m1 '^\.TH ' "$page" | tr -d '"') || true
  page_version=${page_version% User Commands}
  page_version=${page_version% Library Functions Manual}
  if [ "$page_date" != "$date" ] || [ "$page_version" != "exptools $version" ]; then
    echo "version check: $page says $page_date, \"$page_version\"; the release is $date, exptools $version" >&2
    status=1
  fi
done
latest=$(grep -m1 '^## [0-9]' "$news" || true)
if [ "$latest" != "## $version ($date)" ]; then
  echo "version check: the latest release in $news is \"$latest\", not \"## $version ($date)\"" >&2
  status=1
fi
if [[ $built != *+dev ]] && grep -qx '## Unreleased' "$news"; then
  echo "version check: this tree builds the release $built, but $news still has a heading \"## Unreleased\"" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "version check: the man pages and $news give exptools $version of $date; this tree builds $built"
exit "$status"
