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
if ctest --preset asan; then
  exit 0
fi
# LeakSanitizer's exit-time check can itself crash ("Tracer caught signal 11") while it
# suspends a thread the embedded engine leaves behind; that is no finding about our code.
# The admin tool the tests start runs without the leak check (tests/support/AdminTool.cpp;
# its code's leaks are found by the in-process tests of the same code), so the crash, which
# comes more often the busier the machine, can only meet a test process. Only tests whose
# output shows that crash run once more, under ASan and UBSan still, without the leak
# check. Any other failure fails the run.
log=build-asan/Testing/Temporary/LastTest.log
mapfile -t failed < <(python3 - "$log" <<'PY'
import re, sys
text = open(sys.argv[1], errors="replace").read()
# One record per test, from its "N/M Testing: NAME" line to the next.
for record in re.split(r"^\d+/\d+ Testing: ", text, flags=re.M)[1:]:
    name = record.split(None, 1)[0]
    if "Test Failed" in record:
        crash = "Tracer caught signal" in record
        print(name, "tracer" if crash else "real")
PY
)
[ ${#failed[@]} -gt 0 ] || exit 1
names=()
for line in "${failed[@]}"; do
  case $line in
    *" tracer") names+=("${line% tracer}") ;;
    *) echo "asan: $line failed" >&2; exit 1 ;;
  esac
done
regex="^($(printf '%s|' "${names[@]}" | sed 's/|$//; s/\./\\./g'))\$"
echo "asan: again without the leak check: ${names[*]}"
cd build-asan
ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=1:check_initialization_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest -R "$regex" --output-on-failure
