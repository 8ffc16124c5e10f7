#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Installs a build into a temporary prefix and checks what lands there: each
# program runs, each man page is in place, names the version the build makes
# in its footer and renders without a warning, and the bash builtins and the
# zsh module, where built, load and run in their shells.
#
#   tests/install/check_install.sh BUILD_DIR VERSION
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_DIR VERSION}
version=${2:?usage: check_install.sh BUILD_DIR VERSION}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "install check: $*" >&2
  exit 1
}
expect() {  # expect OUTPUT PROGRAM ARGUMENT
  local got
  # Through the emulator where one is named (EXPTOOLS_EMULATOR: a cross build's).
  got=$(${EXPTOOLS_EMULATOR:-} "$prefix/bin/$2" "$3") || fail "$2 $3 ended with status $?"
  [ "$got" = "$1" ] || fail "$2 $3 wrote '$got', not '$1'"
}
expect 14 exp '2*(3+4)'
expect -20 stackexp '-(2+3)*4'
expect -4 miniexp '2*-3+10/4'

# VERSION is the one the build makes, which each page's footer names.
for page in exp stackexp miniexp; do
  file=$prefix/share/man/man1/$page.1.gz
  [ -f "$file" ] || fail "$file is missing"
  gzip -dc "$file" | grep -q "^\.TH .* \"exptools $version\" " || fail "$page.1's footer does not name exptools $version"
  # groff exits 0 on warnings: any output at all is a fault.
  warnings=$(gzip -dc "$file" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  gzip -dc "$file" | groff -man -Tascii -P-bou 2>/dev/null | grep -q "^SYNOPSIS" || fail "$page.1 does not render"
done
# The bash builtins, where the build has them: in lib/bash, without the
# execute bit, and loaded from there by name (BASH_LOADABLES_PATH), where
# bash can load them at all: those built for the sanitizers need their
# runtime, which bash does not have.
builtins=" (the bash builtins are not built, so not checked)"
if [ -e "$build/lib/bash/exp" ]; then
  for builtin in exp stackexp miniexp; do
    file=$prefix/lib/bash/$builtin
    [ -f "$file" ] || fail "$file is missing"
    [ ! -x "$file" ] || fail "$file is executable: it is a shared object, which bash loads"
  done
  builtins=", and the bash builtins are in place (this bash cannot load them, as where they are built for the sanitizers)"
fi
if [ -e "$build/lib/bash/exp" ] && BASH_LOADABLES_PATH=$prefix/lib/bash bash -c 'enable -f exp exp' 2>/dev/null; then
  got=$(BASH_LOADABLES_PATH=$prefix/lib/bash bash -c \
    'enable -f exp exp && enable -f stackexp stackexp && enable -f miniexp miniexp &&
     exp -v a "2*(3+4)" && stackexp -v b "-(2+3)*4" && miniexp -v c "2*-3+10/4" && echo "$a $b $c"') ||
    fail "the installed builtins did not load or run in bash"
  [ "$got" = "14 -20 -4" ] || fail "the installed builtins gave '$got', not '14 -20 -4'"
  builtins=", and the bash builtins load and run"
fi
# The zsh module, where the build has it: in zsh's module folder below the
# prefix (lib/ARCH/zsh/VERSION, as this zsh's own is below /usr), without the
# execute bit, and loaded from there once module_path names the folder,
# where zsh can load it at all (not one built for the sanitizers).
module=" (the zsh module is not built, so not checked)"
if [ -e "$build/lib/zsh/exptools/exptools.so" ]; then
  zsh_dir=$(zsh -fc 'print -r -- ${module_path[1]}')
  folder=$prefix/${zsh_dir#/usr/}
  file=$folder/exptools/exptools.so
  [ -f "$file" ] || fail "$file is missing"
  [ ! -x "$file" ] || fail "$file is executable: it is a shared object, which zsh loads"
  module=", the zsh module is in place (this zsh cannot load it, as where it is built for the sanitizers)"
  if zsh -fc 'module_path=("$1" $module_path); zmodload exptools/exptools' zsh "$folder" 2>/dev/null; then
    got=$(zsh -fc 'module_path=("$1" $module_path); zmodload exptools/exptools &&
      exp -v a "2*(3+4)" && stackexp -v b "-(2+3)*4" && miniexp -v c "2*-3+10/4" && print -r -- "$a $b $c"' zsh "$folder") ||
      fail "the installed zsh module did not load or run in zsh"
    [ "$got" = "14 -20 -4" ] || fail "the installed zsh module gave '$got', not '14 -20 -4'"
    module=", and the zsh module loads and runs"
  fi
fi
[ ! -e "$prefix/share/lintian" ] || fail "share/lintian is installed: the lintian overrides belong in the package only"
for doc in README.md copyright changelog.gz; do
  [ -f "$prefix/share/doc/exptools/$doc" ] || fail "share/doc/exptools/$doc is missing"
done
echo "install check: the programs run and the man pages render$builtins$module"
