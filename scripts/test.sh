#!/usr/bin/env bash
# Installs what is missing, checks the format, builds, and runs every test: once with the
# embedded engine; then clang-tidy, the Debian package installed and tried from PATH, the
# database tests again against a private Firebird server on 127.0.0.1, and every test
# once more under AddressSanitizer and UndefinedBehaviorSanitizer. Fast checks come first.
# Leave parts out with TALUPEX_SKIP_TIDY=1, TALUPEX_SKIP_PACKAGE=1,
# TALUPEX_SKIP_SERVER_TESTS=1, TALUPEX_SKIP_ASAN=1, TALUPEX_SKIP_WINDOWS=1. The Windows stage
# (scripts/windows.sh) runs when the toolchain scripts/windows-toolchain.sh makes once is
# there. Each stage's time is printed at the end.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALUPEX_BUILD_DIR:-$here/build}"
skip() { [ "$(printenv "TALUPEX_SKIP_$1" || true)" = 1 ]; }
times=()
current=""
started=$SECONDS
step() {
  [ -z "$current" ] || times+=("$(printf '%6d s  %s' $((SECONDS - started)) "$current")")
  current="$*"
  started=$SECONDS
  echo "== $* ($(date +%T))"
}

"$here/scripts/install-deps.sh"
step "format"
"$here/scripts/check-format.sh"
step "build"
# Warnings fail the build here, so the tree stays warnings-clean (the dev preset's rule).
"$here/scripts/build.sh" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
step "tests"
(cd "$build" && ctest -j2 --output-on-failure --timeout 600)

if ! skip TIDY; then
  step "clang-tidy"
  "$here/scripts/tidy.sh" "$build"
fi

if ! skip PACKAGE; then
  step "the Debian package"
  "$here/scripts/package-smoke.sh" "$build"
fi

if ! skip SERVER_TESTS; then
  step "the database tests again, against a Firebird server"
  "$here/scripts/install-deps.sh" --server
  run="$(mktemp -d "${TMPDIR:-/tmp}/talupex-server-XXXXXX")"
  cleanup() {
    bash "$here/scripts/firebird-server.sh" stop "$run" || true
    rm -rf "$run"
  }
  trap cleanup EXIT
  bash "$here/scripts/firebird-server.sh" setup "$run"
  # The tests may stop and start this server (the outage test runs alone).
  cat >"$run/control" <<CONTROL
#!/usr/bin/env bash
exec bash '$here/scripts/firebird-server.sh' "\$1" '$run'
CONTROL
  chmod 0700 "$run/control"
  (cd "$build" && TALUPEX_TEST_SERVER_INI="$run/connection.ini" \
    TALUPEX_TEST_SERVER_CONTROL="$run/control" \
    ctest -j2 --output-on-failure --timeout 600 -L 'db|store|orders|main|print|tools|widgets|server')
  cleanup
  trap - EXIT
fi

if ! skip ASAN; then
  step "every test again under AddressSanitizer and UndefinedBehaviorSanitizer"
  "$here/scripts/asan.sh"
fi

if ! skip WINDOWS; then
  sdk="${TALUPEX_WINDOWS_SDK:-$HOME/.cache/talupex/windows}"
  if [ -f "$sdk/qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    step "Windows: cross-built, tested under Wine, the setup program"
    TALUPEX_BUILD_DIR="$build" "$here/scripts/windows.sh"
  else
    echo "== the Windows stage is skipped: no toolchain in $sdk (scripts/windows-toolchain.sh makes it once)"
  fi
fi
step "done"
echo "== stage times"
printf '%s\n' "${times[@]}"
