#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# The page in the tree (docs/try/index.html) is the one that src/js/make.mjs
# makes now from the release modules, so that it never falls behind the
# programs, the shim or page.html unseen.
#
#   tests/js/check_current.sh COMMITTED MADE
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_current.sh COMMITTED MADE" >&2; exit 2; }
if ! cmp -s "$1" "$2"; then
  echo "$1 is not the page that the modules make now ($2): copy it over and commit it" >&2
  exit 1
fi
echo "$1 is current"
