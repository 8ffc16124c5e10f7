#!/bin/sh
# SPDX-License-Identifier: ISC
# The names that libexptools.so exports, held to the library's calls: a
# name of the code beneath (common::, sys::, exptools_shell::) that the
# version script let through would become an interface that callers bind.
#
#   check_exports.sh LIBRARY NM
set -eu
library=$1
nm=$2
expected='exptools_run@@EXPTOOLS_1
exptools_run_words@@EXPTOOLS_1'
got=$("$nm" -D --defined-only "$library" | awk '$2 != "A" { print $3 }' | sort)
if [ "$got" != "$expected" ]; then
  echo "$library exports:"
  echo "$got"
  echo "where it should export only:"
  echo "$expected"
  exit 1
fi
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
if [ "$soname" != libexptools.so.1 ]; then
  echo "$library has the SONAME '$soname', not libexptools.so.1"
  exit 1
fi
