#!/usr/bin/env bash
# Installs what is missing, builds, prepares a working folder (database, client library,
# templates) and starts TALUPEX in it.
#   scripts/run.sh [FOLDER]      default folder: ./work
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$here/work}"
"$here/scripts/install-deps.sh"
build="${TALUPEX_BUILD_DIR:-$here/build}"
# Only the two programs: the tests are built by scripts/build.sh or scripts/test.sh.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target talupex talupex-admin
if [ ! -e "$folder/talupex.fdb" ]; then
  "$build/tools/admin/talupex-admin" init "$folder"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "TALUPEX je program sa prozorom, a ovde nema ekrana (DISPLAY nije postavljen)." >&2
  echo "Pokrenite ga u grafičkoj sesiji, ili pod virtuelnim ekranom:" >&2
  echo "  xvfb-run -a $0 $*" >&2
  exit 2
fi
cd "$folder"
exec "$build/src/app/talupex"
