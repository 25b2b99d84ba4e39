#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says
# (the example outputs in examples/ are generated, not formatted).
# Prints the files that differ and exits 1 if there is one; `clang-format -i`
# on them mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!examples/')
bad=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f"
    bad=1
  fi
done
echo "${#files[@]} files checked"
exit "$bad"
