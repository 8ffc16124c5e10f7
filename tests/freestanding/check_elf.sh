#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Checks that each program stands on its own: no interpreter, no dynamic
# section, no constructors for a C library to run, no undefined symbol and
# none of the C library's own.
#
#   tests/freestanding/check_elf.sh PROGRAM...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: check_elf.sh PROGRAM..." >&2; exit 2; }
# Symbols that a static link against the C library or the C++ run-time
# library brings in, one of which at least any such link holds.
libc_symbols='^(__libc_start_main|__libc_start_call_main|__libc_setup_tls|_dl_relocate_static_pie|_IO_stdin_used|__errno_location|errno|malloc|free|printf|abort|signal|sigaction|writev|getrlimit|getauxval|setjmp|_setjmp|longjmp|__longjmp_chk|_init|_fini|__cxa_.*|_Unwind_.*|__gxx_personality_v0)$'
status=0
for program in "$@"; do
  fail() {
    echo "$program: $*" >&2
    status=1
  }
  headers=$(readelf -lW "$program")
  sections=$(readelf -SW "$program")
  grep -q ' INTERP ' <<<"$headers" && fail "has an interpreter"
  grep -q ' DYNAMIC ' <<<"$headers" && fail "has a dynamic section"
  grep -Eq ' \.(init_array|fini_array|ctors|dtors|tdata|tbss) ' <<<"$sections" && fail "has constructors or thread-local data"
  undefined=$(nm -u "$program")
  [ -z "$undefined" ] || fail "has undefined symbols: $undefined"
  found=$(nm "$program" | awk '{ print $NF }' | grep -E "$libc_symbols" || true)
  [ -z "$found" ] || fail "has C library symbols: $(tr '\n' ' ' <<<"$found")"
  [ "$(readelf -hW "$program" | awk '/Entry point/ { print $NF }')" = "$(nm "$program" | awk '$3 == "_start" { print "0x" $1 }' | sed 's/0x0*/0x/')" ] ||
    fail "does not start at its own _start"
done
[ "$status" -eq 0 ] && echo "freestanding check: $* stand on their own"
exit "$status"
