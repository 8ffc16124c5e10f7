#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Fails on C++ code that .clang-format would lay out otherwise; without
# clang-format on the machine the check is skipped (status 77).
#
#   tests/style/check_format.sh SOURCE_DIR
set -euo pipefail
cd "${1:?usage: check_format.sh SOURCE_DIR}"
command -v clang-format >/dev/null || { echo "format check skipped: clang-format is not installed (Debian: clang-format)"; exit 77; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.hpp')
else
  mapfile -t files < <(find src tests fuzz bench -name '*.cpp' -o -name '*.hpp')
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "format check: run clang-format -i on the files above ($(clang-format --version))"
  exit 1
fi
echo "format check: ${#files[@]} files laid out as .clang-format says"
