#!/usr/bin/env bash
# Fails when a C++ source of the tree is not formatted as .clang-format says; lists the files.
# The files are checked in parallel batches, one clang-format per batch; each names the files it
# would change in its "file:line:col: error:" lines.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check_format: clang-format is missing (Debian package clang-format)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
present=()
for f in "${files[@]}"; do [ -f "$f" ] && present+=("$f"); done
mapfile -t bad < <(printf '%s\0' "${present[@]}" |
  xargs -0 -r -n 32 -P "$(nproc)" clang-format --dry-run --Werror 2>&1 >/dev/null |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "not formatted (run clang-format -i on them):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "${#present[@]} files formatted"
