#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Checks that the grammar in exp's man page is the one the program prints in
# its usage text, line by line: the man page's copy cannot drift from it.
#
#   tests/examples/check_grammar.sh EXP MAN_PAGE
#
# EXPTOOLS_EMULATOR, where set (a cross build's qemu), starts the program.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_grammar.sh EXP MAN_PAGE" >&2; exit 2; }
program=$1 page=$2

# The usage text's grammar: the lines after "where", without the CR, the
# indent of two and trailing blanks. exp with no word prints it (status 1).
printed=$(${EXPTOOLS_EMULATOR:-} "$program" | tr -d '\r' | sed -n '/^where$/,$p' | sed '1d; s/^  //; s/ *$//') || true
# The man page's: the .nf block after the sentence that calls it the usage text,
# with the roff escapes it uses turned back into characters.
documented=$(sed -n '/also the usage text/,/^\.fi/p' "$page" | sed -n '/^\.nf/,/^\.fi/p' | sed '1d; $d' |
  sed 's/\\(aq/'"'"'/g; s/\\-/-/g; s/ *$//')

if [ -z "$printed" ] || [ "$printed" != "$documented" ]; then
  echo "grammar check: $page differs from the usage text of $program:" >&2
  diff <(printf '%s\n' "$printed") <(printf '%s\n' "$documented") >&2 || true
  exit 1
fi
echo "grammar check: $page shows the grammar that $program prints ($(wc -l <<<"$printed") lines)"
