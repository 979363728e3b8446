#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the tree differs from what .clang-format makes
# of it (Debian's clang-format).
#   scripts/check-format.sh [REPOSITORY]
# `clang-format -i $(git ls-files '*.cpp' '*.h')` formats them.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ files under $root" >&2
  exit 1
fi
status=0
# --dry-run -Werror prints each place that differs and fails the file.
printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run -Werror --ferror-limit=3 || status=$?
if [ $status -ne 0 ]; then
  echo "C++ files differ from .clang-format (see above); clang-format -i formats them." >&2
  exit 1
fi
echo "${#files[@]} C++ files as .clang-format makes them"
