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
# A file whose preprocessed text (itself and every header it includes, with this tree's
# path taken out), compile flags, .clang-tidy and clang-tidy version are as when it last
# passed is not checked again: a fresh clone in another folder reuses the result.
cache="${TALUPEX_TIDY_CACHE:-$HOME/.cache/talupex/tidy}"
mkdir -p "$cache"
names="$(mktemp)"
printf '%s\n' "${files[@]}" | sort -u >"$names"
mapfile -t pending < <(python3 - "$build/compile_commands.json" "$here" "$cache" "$tidy" "$names" <<'PY'
import concurrent.futures, hashlib, json, os, shlex, subprocess, sys
db, root, cache, tidy, listed = sys.argv[1:6]
root = os.path.realpath(root)
common = hashlib.sha256()
common.update(open(os.path.join(root, ".clang-tidy"), "rb").read())
common.update(subprocess.run([tidy, "--version"], capture_output=True).stdout)
entries = {}
for e in json.load(open(db)):
    entries[os.path.relpath(os.path.realpath(os.path.join(e["directory"], e["file"])), root)] = e
def key(name):
    e = entries.get(name)
    if e is None:
        return name, None
    args = shlex.split(e["command"]) if "command" in e else list(e["arguments"])
    # The compiler launcher (ccache behind cmake -E env) is not part of the flags.
    while args and not args[0].endswith(("c++", "g++", "clang++")):
        args.pop(0)
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a != "-c":
            out.append(a)
    run = subprocess.run(out + ["-E", "-P"], cwd=e["directory"], capture_output=True)
    if run.returncode != 0:
        return name, None
    h = common.copy()
    h.update(" ".join(out).replace(root, "@").encode())
    h.update(run.stdout.replace(root.encode(), b"@"))
    return name, h.hexdigest()
names = [l.strip() for l in open(listed) if l.strip()]
with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
    for name, k in pool.map(key, names):
        if k is None or not os.path.exists(os.path.join(cache, k)):
            print(name if k is None else name + " " + k)
PY
)
total=$(wc -l <"$names")
log="$(mktemp)"
trap 'rm -f "$log" "$names"' EXIT
# One file a run, so that each file that passes is remembered on its own.
if [ ${#pending[@]} -gt 0 ]; then
  printf '%s\n' "${pending[@]}" |
    TIDY_CACHE="$cache" xargs -P "$(nproc)" -L 1 sh -c '
      out=$(mktemp)
      if "$0" -p "$1" --quiet "$2" >"$out" 2>&1; then
        [ -z "${3:-}" ] || touch "$TIDY_CACHE/$3"
        rm -f "$out"
      else
        cat "$out"; rm -f "$out"; exit 1
      fi' "$tidy" "$build" >"$log" 2>&1 || status=$?
fi
if [ "${status:-0}" -ne 0 ]; then
  grep -v -e '^[0-9]* warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' \
    -e '^Use -header-filter' "$log" >&2 || true
  echo "clang-tidy found problems (above)." >&2
  exit 1
fi
echo "tidy: $total files clean ($((total - ${#pending[@]})) unchanged since they last passed)"
