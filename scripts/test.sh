#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
cd "${TALUPEX_BUILD_DIR:-$here/build}"
ctest -j2 --output-on-failure --timeout 600
