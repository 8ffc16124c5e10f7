#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Runs COMMAND where the package and the page are made in OUT (js.package,
# which leaves none where it is skipped), and says it is skipped (77) where
# they are not.
#
#   tests/js/needs_package.sh OUT COMMAND...
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: needs_package.sh OUT COMMAND..." >&2; exit 2; }
out=$1
shift
if [ ! -f "$out/package/exptools.mjs" ] || [ ! -f "$out/index.html" ]; then
  echo "skipped: the package and the page were not made in $out (the test js.package says why)"
  exit 77
fi
exec "$@"
