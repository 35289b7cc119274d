#!/usr/bin/env bash
# Builds the asan preset (AddressSanitizer and UndefinedBehaviorSanitizer, leaks reported)
# into ./build-asan and runs every test there with the embedded engine.
#   scripts/asan.sh [extra cmake options]
# Leak reports of third-party libraries are suppressed in tests/lsan.supp, by frame.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
cmake --preset asan "$@" >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan
