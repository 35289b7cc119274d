#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over the tree's C++ sources, two at a time.
#   scripts/tidy.sh [BUILD_DIR] [FILE...]   default: ./build (or $TALUPEX_BUILD_DIR), every file
# The build folder gives the compile commands (CMAKE_EXPORT_COMPILE_COMMANDS) and the
# generated moc files, so it must have been built.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${TALUPEX_BUILD_DIR:-$here/build}}"
shift || true
# clang-tidy 16: 14 cannot parse lambdas that capture structured bindings (C++20).
tidy=$(command -v clang-tidy-16 || true)
[ -n "$tidy" ] || { echo "clang-tidy-16 is missing (scripts/install-deps.sh)" >&2; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: build first" >&2; exit 1; }
cd "$here"
if [ $# -gt 0 ]; then
  files=("$@")
else
  # Every translation unit the build compiles from the tree (moc output left out).
  mapfile -t files < <(python3 - "$build/compile_commands.json" "$here" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2]) + os.sep
for entry in json.load(open(sys.argv[1])):
    f = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if f.startswith(root) and "_autogen" not in f and not f.startswith(root + "build"):
        print(os.path.relpath(f, root))
PY
  )
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
printf '%s\n' "${files[@]}" | sort -u |
  xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet >"$log" 2>&1 || status=$?
if [ "${status:-0}" -ne 0 ]; then
  grep -v -e '^[0-9]* warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' \
    -e '^Use -header-filter' "$log" >&2 || true
  echo "clang-tidy found problems (above)." >&2
  exit 1
fi
echo "tidy: $(printf '%s\n' "${files[@]}" | sort -u | wc -l) files clean"
