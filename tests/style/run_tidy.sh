#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# The tidy preset from the test command, so that its findings cannot pile up
# unseen. Its checks are pinned to clang-tidy 14 (a later one brings checks and
# findings of its own); without it the run is skipped (status 77).
#
#   tests/style/run_tidy.sh SOURCE_DIR
set -euo pipefail
source=${1:?usage: run_tidy.sh SOURCE_DIR}
for tool in clang-tidy-14 clang++-14; do
  command -v "$tool" >/dev/null || { echo "tidy skipped: $tool is not installed (Debian: clang-tidy-14)"; exit 77; }
done
cd "$source"
cmake --workflow --preset tidy
