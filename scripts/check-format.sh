#!/usr/bin/env bash
# Fails when a C++ file of the tree is not formatted by the root .clang-format.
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
