#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Checks that the release's version and date, which CMakeLists.txt keeps, are
# the ones the files written by hand give: the .TH line of each man page and a
# heading of NEWS.md.
#
#   tests/examples/check_version.sh VERSION DATE NEWS MAN_PAGE...
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: check_version.sh VERSION DATE NEWS MAN_PAGE..." >&2; exit 2; }
version=$1 date=$2 news=$3
shift 3
status=0
for page in "$@"; do
  read -r _ _ _ page_date page_version < <(grep -m1 '^\.TH ' "$page" | tr -d '"') || true
  page_version=${page_version% User Commands}
  if [ "$page_date" != "$date" ] || [ "$page_version" != "exptools $version" ]; then
    echo "version check: $page says $page_date, \"$page_version\"; the release is $date, exptools $version" >&2
    status=1
  fi
done
grep -qxF "## $version ($date)" "$news" || { echo "version check: $news has no heading \"## $version ($date)\"" >&2; status=1; }
[ "$status" -eq 0 ] && echo "version check: the man pages and $news give exptools $version of $date"
exit "$status"
