#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# The shell's memory, bash's or zsh's, over 1,000,000 calls of the builtins,
# and over 1,000 calls whose variable the shell refuses (bash by a long
# jump): it must stay flat. The
# calls take every path that holds memory for a call: a value and a report
# into a variable (the report longer than a builtin keeps in itself), command
# lines longer than that, writes to standard output and standard error, a
# write that fails, and variables that cannot be set.
#
#   tests/builtin/check_memory.sh SHELL LOADABLES
#
# SHELL is bash or zsh, told apart by its file's name; LOADABLES is the
# folder of its builtins (lib/bash, or lib/zsh with exptools/exptools.so).
#
# Skipped (status 77) where EXPTOOLS_SKIP says why.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_memory.sh SHELL LOADABLES" >&2; exit 2; }
[ -z "${EXPTOOLS_SKIP:-}" ] || { echo "memory check skipped: $EXPTOOLS_SKIP"; exit 77; }
shell=$1 loadables=$2

# Growth beyond this over the calls is a leak: one call of each round that
# lost the smallest block the allocator hands out, 32 bytes, would lose
# 3 MiB over the 100,000 rounds.
allowed_kib=1024

# Each shell's options, and its way of loading the builtins from $1.
case ${shell##*/} in
  zsh*)
    options=(-f)
    load='module_path=("$1" $module_path); zmodload exptools/exptools || exit 2'
    ;;
  *)
    options=(--norc --noprofile)
    load='enable -f "$1/exp" exp && enable -f "$1/stackexp" stackexp && enable -f "$1/miniexp" miniexp || exit 2'
    ;;
esac

# What both shells below measure with, given the loadables and the growth
# allowed as $1 and $2.
measure=$load'
allowed=$2
# The resident and data sizes of this shell, in KiB.
sizes() {
  local key value unit
  while read -r key value unit; do
    case $key in VmRSS:) rss=$value ;; VmData:) data=$value ;; esac
  done </proc/$$/status
}
# Says how the sizes moved since before_sizes over WHAT, and ends the shell
# where they grew by more than allowed.
after() {
  sizes
  echo "$1: resident $rss_before KiB before, $rss KiB after; data $data_before KiB before, $data KiB after"
  if ((rss - rss_before > allowed || data - data_before > allowed)); then
    echo "memory check: the shell grew by more than $allowed KiB over $1" >&2
    exit 1
  fi
}
before_sizes() { sizes; rss_before=$rss data_before=$data; }
'

env -i LC_ALL=C "$shell" "${options[@]}" -c "$measure"'
report=a long=1
for ((i = 0; i < 600; i++)); do report+=a long+=+1; done
readonly fixed=1
exec 4>/dev/full
# Ten calls a round, which write to standard output and standard error
# where the round is sent (/dev/null), and to /dev/full.
round() {
  exp -v v "1+2*3"
  exp -v v "$report"
  stackexp -v v 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35
  miniexp -v v "$long"
  miniexp -v v 4/0
  exp -v fixed 7
  exp -v 1x 7
  exp 1/0
  miniexp "2*-3+10/4"
  stackexp 7 >&4
}
# The first rounds settle what the shell keeps anyway.
for ((n = 0; n < 1000; n++)); do round; done >/dev/null 2>&1
before_sizes
for ((n = 0; n < 100000; n++)); do round; done >/dev/null 2>&1
after "1,000,000 calls"
' "${shell##*/}" "$loadables" "$allowed_kib"

# bash refuses the value of -v by a long jump to its top level where the
# subscript's arithmetic fails, or where an integer variable is given a
# report; the jump abandons the command that holds the call, and any loop
# with it, so the shell reads each call as a command of its own. (zsh
# refuses them without a jump, and goes on.) The word,
# of 100,000 bytes, takes the line and the report beyond what a builtin keeps
# in itself.
refused_calls() {
  local i
  for ((i = 0; i < $1; i++)); do
    echo 'exp -v "a[1/0]" "$word"'
    echo 'exp -v n "$word"'
  done
}
{
  echo "$measure"
  echo 'word=$(printf "%99998s" "") && word=12${word// /a} && declare -i n && exec 2>/dev/null'
  refused_calls 50
  echo before_sizes
  refused_calls 500
  echo 'after "1,000 calls whose variable the shell refuses"'
} | env -i LC_ALL=C "$shell" "${options[@]}" -s "$loadables" "$allowed_kib"
