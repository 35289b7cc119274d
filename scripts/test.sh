#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once with the embedded engine,
# then the database tests again against a private Firebird server on 127.0.0.1
# (TALUPEX_SKIP_SERVER_TESTS=1 leaves that run out).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
cd "${TALUPEX_BUILD_DIR:-$here/build}"
ctest -j2 --output-on-failure --timeout 600

if [ "${TALUPEX_SKIP_SERVER_TESTS:-0}" = 1 ]; then
  exit 0
fi
echo "== the database tests again, against a Firebird server =="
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
TALUPEX_TEST_SERVER_INI="$run/connection.ini" TALUPEX_TEST_SERVER_CONTROL="$run/control" \
  ctest -j2 --output-on-failure --timeout 600 -L 'db|store|orders|main|print|tools|widgets|server'
