#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Runs every example of the README and of the man pages' EXAMPLES sections and
# compares what the programs write, and their exit status, with what the
# example says.
#
#   tests/examples/check_examples.sh BIN_DIR FILE...
#
# An example is a shell transcript in a code block (an indented block of the
# README, the .nf lines of a man page's EXAMPLES): a line "$ COMMAND" and the
# lines that follow it, up to the next command or the end of the block, which
# are what the command writes to standard output and standard error.
# Carriage returns are not shown, and a value written with no line end stands
# on a line of its own. A last line "..." stands for the rest of the output.
# The command's exit status is 0, or the N of a "status N" in a comment at
# the end of the command line. Commands run under sh, in an empty directory,
# with the programs of BIN_DIR first on the PATH; where EXPTOOLS_EMULATOR is
# set (a cross build's qemu), each of them is started through it. A command
# that loads a bash builtin (enable -f) runs under bash instead, with
# BASH_LOADABLES_PATH at BIN_DIR/lib/bash, and is skipped where bash cannot
# load the builtins there: where they are not built, or are built for the
# sanitizers, whose runtime bash does not have. One that loads the zsh
# module (zmodload exptools/exptools) runs under zsh, with BIN_DIR/lib/zsh
# first in module_path, and is skipped likewise where zsh cannot load it.
# A command that has not ended after $limit seconds (far more than any takes,
# under qemu or the sanitizers too) fails, and is killed with what it started.
set -uo pipefail
bin=$(cd "${1:?usage: check_examples.sh BIN_DIR FILE...}" && pwd)
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
if [ -n "${EXPTOOLS_EMULATOR:-}" ]; then
  # Each program of BIN_DIR on the PATH is a script that starts it there.
  mkdir "$work/bin"
  for program in "$bin"/*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$EXPTOOLS_EMULATOR" "$program" >"$work/bin/${program##*/}"
    chmod +x "$work/bin/${program##*/}"
  done
  bin=$work/bin
fi
limit=120
failures=0
examples=0
skipped=0
builtins_load=
BASH_LOADABLES_PATH=$bin/lib/bash bash -c 'enable -f exp exp' 2>/dev/null && builtins_load=1
# zsh reads no module path from the environment: the command sets it first.
zsh_prelude="module_path=('$bin/lib/zsh' \$module_path); "
module_loads=
command -v zsh >/dev/null && zsh -fc "${zsh_prelude}zmodload exptools/exptools" 2>/dev/null && module_loads=1

# The code blocks of a file as lines "N<TAB>code<TAB>TEXT" and "N<TAB>end".
blocks() {
  case $1 in
    *.md)
      awk '{ if (substr($0, 1, 4) == "    ") printf "%d\tcode\t%s\n", NR, substr($0, 5); else printf "%d\tend\n", NR }' "$1"
      ;;
    *.[1-9])
      # The man page's EXAMPLES, with its escapes turned back into characters.
      awk '
        /^\.SH/ { in_examples = ($0 ~ /^\.SH +EXAMPLES/); fill = 1; printf "%d\tend\n", NR; next }
        !in_examples { next }
        /^\.nf/ { fill = 0; next }
        /^\.fi/ { fill = 1; printf "%d\tend\n", NR; next }
        /^\./ || fill { printf "%d\tend\n", NR; next }
        {
          line = $0
          gsub(/\\-/, "-", line); gsub(/\\\(aq/, "\047", line); gsub(/\\\(dq/, "\"", line)
          gsub(/\\&/, "", line); gsub(/\\e/, "\\", line)
          printf "%d\tcode\t%s\n", NR, line
        }' "$1"
      ;;
  esac
}

# Runs the example gathered so far, if there is one, and compares.
command=
flush() {
  [ -n "$command" ] || return 0
  # The shell that runs the command, and why it cannot, where it cannot.
  local shell=(sh) prelude= unloadable=
  if [[ $command == *"zmodload exptools/exptools"* ]]; then
    shell=(zsh -f) prelude=$zsh_prelude
    [ -n "$module_loads" ] || unloadable="zsh cannot load the module of $bin/lib/zsh"
  elif [[ $command == *"enable -f "* ]]; then
    shell=(bash)
    [ -n "$builtins_load" ] || unloadable="bash cannot load the builtins of $bin/lib/bash"
  fi
  if [ -n "$unloadable" ]; then
    echo "$file:$line: skipped, $unloadable: \$ $command"
    skipped=$((skipped + 1))
    command=
    return 0
  fi
  examples=$((examples + 1))
  local want_status=0 status actual want prefix=
  [[ $command =~ \#.*status\ ([0-9]+) ]] && want_status=${BASH_REMATCH[1]}
  (cd "$work/run" && PATH="$bin:$PATH" BASH_LOADABLES_PATH="$bin/lib/bash" \
    timeout --kill-after=10 "$limit" "${shell[@]}" -c "$prelude$command" >"$work/out" 2>&1 </dev/null)
  status=$?
  actual=$(tr -d '\r' <"$work/out")
  want=$(printf '%s' "$expected")
  if [ "${want##*$'\n'}" = "..." ] || [ "$want" = "..." ]; then
    prefix=${want%...}
    want=${want%...}
  fi
  local fault=
  if [ "$status" != "$want_status" ] && { [ "$status" = 124 ] || [ "$status" = 137 ]; }; then
    fault="it did not end within $limit seconds, and was killed"
  elif [ "$status" != "$want_status" ]; then
    fault="exit status $status, not $want_status"
  elif [ -n "$prefix" ] && [ "${actual#"$prefix"}" = "$actual" ]; then
    fault="the output does not begin as shown"
  elif [ -z "$prefix" ] && [ "$actual" != "$want" ]; then
    fault="the output differs"
  fi
  if [ -n "$fault" ]; then
    failures=$((failures + 1))
    {
      echo "$file:$line: \$ $command"
      echo "  $fault; it wrote:"
      sed 's/^/    /' <<<"$actual"
      echo "  where the example shows:"
      sed 's/^/    /' <<<"$expected"
    } >&2
  fi
  command=
}

for file in "$@"; do
  while IFS=$'\t' read -r n kind text; do
    if [ "$kind" = end ]; then
      flush
    elif [ "${text:0:2}" = '$ ' ]; then
      flush
      command=${text:2}
      line=$n
      expected=
    elif [ -n "$command" ]; then
      expected+=${expected:+$'\n'}$text
    fi
  done < <(blocks "$file")
  flush
done

if [ "$failures" -ne 0 ]; then
  echo "examples: $failures of $examples examples do not match the programs" >&2
  exit 1
fi
[ "$examples" -gt 0 ] || { echo "examples: no examples found in $*" >&2; exit 1; }
[ "$skipped" -eq 0 ] || echo "examples: $skipped skipped, which load a builtin that the shell cannot load here"
echo "examples: all $examples examples match the programs"
