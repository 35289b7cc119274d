#!/usr/bin/env bash
# Fails when a C++ file of the tree is not formatted by the root .clang-format, or when a
# build file breaks cmake-lint's rules (.cmake-format.yaml).
#   scripts/check-format.sh          check (CI)
#   scripts/check-format.sh --fix    format them in place
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
# The rules are clang-format 14's; another version formats some constructs differently.
format=$(command -v clang-format-14 || true)
[ -n "$format" ] || { echo "clang-format-14 is missing (scripts/install-deps.sh)" >&2; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src tools tests bench fuzz \( -name '*.cpp' -o -name '*.h' \))
fi
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
if [ "${1:-}" = --fix ]; then
  "$format" -i "${existing[@]}"
  exit 0
fi
if ! "$format" --dry-run -Werror "${existing[@]}"; then
  echo "Unformatted files above: scripts/check-format.sh --fix formats them." >&2
  exit 1
fi
echo "format: ${#existing[@]} files formatted"

lint=$(command -v cmake-lint || true)
[ -n "$lint" ] || { echo "cmake-lint is missing (scripts/install-deps.sh)" >&2; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t build_files < <(git ls-files -co --exclude-standard -- '*CMakeLists.txt' '*.cmake')
else
  mapfile -t build_files < <(find . -path ./build\* -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print)
fi
if ! "$lint" --suppress-decorations "${build_files[@]}"; then
  echo "cmake-lint found the problems above in the build files." >&2
  exit 1
fi
echo "cmake-lint: ${#build_files[@]} build files clean"
