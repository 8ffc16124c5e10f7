#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Checks that the grammar in exp's man page is the one the program prints in
# its usage text, line by line: the man page's copy cannot drift from it; and
# that the prose after it names every binary operator of that grammar.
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
# The prose behind the grammar says how the binary operators bind, naming each
# (".B *", ".BR \-"): every operator in the parentheses of <add-exp> and
# <mul-exp> must stand there, so that a new one is not left out of it.
operators=$(sed -n 's/^<\(add\|mul\)-exp> ::= .*{ ( \(.*\) ) .*/\2/p' <<<"$printed" | tr -d "'|" | tr -s ' ' '\n' | sed '/^$/d')
named=$(sed -n '/also the usage text/,/^\.SS/p' "$page" | sed -n '/^\.fi/,$p' | sed -n 's/^\.BR\{0,1\} \([^ ,]*\).*/\1/p' |
  sed 's/\\-/-/g')
[ -n "$operators" ] || { echo "grammar check: no binary operators found in the usage text of $program" >&2; exit 1; }
while read -r operator; do
  if ! grep -qxF -- "$operator" <<<"$named"; then
    echo "grammar check: $page's prose after the grammar does not name the operator $operator (as .B $operator)" >&2
    exit 1
  fi
done <<<"$operators"
echo "grammar check: $page shows the grammar that $program prints ($(wc -l <<<"$printed") lines), and its prose" \
  "names each of its operators, $(paste -sd' ' <<<"$operators")"
