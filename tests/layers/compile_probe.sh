#!/usr/bin/env bash
# compile_probe.sh COMPILER INCLUDES_FILE: compiles the two probes beside this script with the
# include folders listed (separated by ';') in INCLUDES_FILE, those of the class files; the
# probe that includes only what lies below must build, the one that includes the start-up's
# program.h must fail because the header is not found.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
compiler="$1"
flags=()
IFS=';' read -r -a dirs <"$2"
for dir in "${dirs[@]}"; do flags+=("-I$dir"); done

if ! "$compiler" -std=c++20 -fsyntax-only "${flags[@]}" "$here/downward_include.cpp"; then
  echo "FAIL: the class files cannot include their own headers and those below them" >&2
  exit 1
fi
if out="$("$compiler" -std=c++20 -fsyntax-only "${flags[@]}" "$here/upward_include.cpp" 2>&1)"; then
  echo "FAIL: a class-files source includes the start-up's gradebook/startup/program.h" >&2
  exit 1
fi
if ! grep -Eq "gradebook/startup/program.h.*(No such file or directory|file not found)" <<<"$out"; then
  echo "FAIL: the upward include failed, but not for want of the header:" >&2
  echo "$out" >&2
  exit 1
fi
echo "the class files reach the headers below them and not the start-up's"
