#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# The clang preset from the test command: the programs built by clang++ as a
# user builds them (a release, with no C library where that is built), with
# Clang's warnings as errors, and the tests labelled quick run on them, the
# end-to-end tables and the builtins' among them. Clang lays out frames and
# keeps or drops locals otherwise than GCC, so the edge rows are held on its
# build too. Without clang++ the run is skipped (status 77).
#
#   tests/e2e/run_clang.sh SOURCE_DIR
set -euo pipefail
source=${1:?usage: run_clang.sh SOURCE_DIR}
command -v clang++ >/dev/null || { echo "clang skipped: clang++ is not installed (Debian: clang)"; exit 77; }
cd "$source"
cmake --workflow --preset clang
