#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what lands there: each
# program runs, and each man page is in place and renders without a warning.
#
#   tests/install/check_install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "install check: $*" >&2
  exit 1
}
expect() {  # expect OUTPUT PROGRAM ARGUMENT
  local got
  got=$("$prefix/bin/$2" "$3") || fail "$2 $3 ended with status $?"
  [ "$got" = "$1" ] || fail "$2 $3 wrote '$got', not '$1'"
}
expect 14 exp '2*(3+4)'
expect -20 stackexp '-(2+3)*4'
expect -4 miniexp '2*-3+10/4'

for page in exp stackexp miniexp; do
  file=$prefix/share/man/man1/$page.1.gz
  [ -f "$file" ] || fail "$file is missing"
  # groff exits 0 on warnings: any output at all is a fault.
  warnings=$(gzip -dc "$file" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  gzip -dc "$file" | groff -man -Tascii -P-bou 2>/dev/null | grep -q "^SYNOPSIS" || fail "$page.1 does not render"
done
[ ! -e "$prefix/share/lintian" ] || fail "share/lintian is installed: the lintian overrides belong in the package only"
for doc in README.md copyright changelog.gz; do
  [ -f "$prefix/share/doc/exptools/$doc" ] || fail "share/doc/exptools/$doc is missing"
done
echo "install check: the programs run and the man pages render"
