#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# The shell's memory over 1,000,000 calls of the builtins: it must stay
# flat. The calls take every path that holds memory for a call: a value and
# a report into a variable (the report longer than a builtin keeps in
# itself), command lines longer than that, writes to standard output and
# standard error, a write that fails, and variables that cannot be set.
#
#   tests/builtin/check_memory.sh BASH LOADABLES
#
# Skipped (status 77) where EXPTOOLS_SKIP says why.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_memory.sh BASH LOADABLES" >&2; exit 2; }
[ -z "${EXPTOOLS_SKIP:-}" ] || { echo "memory check skipped: $EXPTOOLS_SKIP"; exit 77; }
bash=$1 loadables=$2

# Growth beyond this over the calls is a leak: one call of each round that
# lost the smallest block the allocator hands out, 32 bytes, would lose
# 3 MiB over the 100,000 rounds.
allowed_kib=1024

env -i LC_ALL=C "$bash" --norc --noprofile -c '
enable -f "$1/exp" exp && enable -f "$1/stackexp" stackexp && enable -f "$1/miniexp" miniexp || exit 2
allowed=$2
# The resident and data sizes of this shell, in KiB.
sizes() {
  local key value unit
  while read -r key value unit; do
    case $key in VmRSS:) rss=$value ;; VmData:) data=$value ;; esac
  done </proc/$$/status
}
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
sizes
rss_before=$rss data_before=$data
for ((n = 0; n < 100000; n++)); do round; done >/dev/null 2>&1
sizes
echo "1,000,000 calls: resident $rss_before KiB before, $rss KiB after; data $data_before KiB before, $data KiB after"
if ((rss - rss_before > allowed || data - data_before > allowed)); then
  echo "memory check: the shell grew by more than $allowed KiB" >&2
  exit 1
fi
' bash "$loadables" "$allowed_kib"
