#!/usr/bin/env bash
# Cross-builds TALUPEX for 64-bit Windows with the toolchain scripts/windows-toolchain.sh
# made once, runs its tests under Wine (in Xvfb) with the embedded engine, the database tests
# again against a private Linux Firebird server (TALUPEX_SKIP_SERVER_TESTS=1 leaves that out),
# checks that
# talupex-admin.exe prints the four templates to the same PDF text as the Linux build, and
# builds the setup program and tries it: a silent install; the installed tool prepares a
# folder, adds orders and writes virman.txt and a Halcom file byte-equal to the Linux
# build's; the installed window opens that folder; uninstall leaves no file behind.
#   scripts/windows.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export TALUPEX_WINDOWS_SDK="${TALUPEX_WINDOWS_SDK:-$HOME/.cache/talupex/windows}"
sdk="$TALUPEX_WINDOWS_SDK"
if [ ! -f "$sdk/qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  echo "windows: no toolchain in $sdk; make it once with scripts/windows-toolchain.sh" >&2
  exit 1
fi
step() { echo "== windows: $* ($(date +%T))"; }
# What this stage runs beside the toolchain: xwininfo looks for the installed window.
if ! dpkg -s x11-utils >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q x11-utils >/dev/null
fi
wine_run="$here/scripts/wine-run"
export WINEPREFIX="${WINEPREFIX:-$sdk/wine}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  step "a Wine prefix of its own"
  WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d" timeout 300 wineboot -i >/dev/null 2>&1
  # A new prefix says Windows 7; Qt 6 wants 10.
  WINEDEBUG=-all timeout 120 wine winecfg -v win10 >/dev/null 2>&1
fi

cd "$here"
step "build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"

step "tests under Wine"
# The window and widget tests one at a time: Wine keeps one active window for all its
# programs, and their focus, editors and shortcuts need theirs active.
xvfb-run -a ctest --preset windows -j "$(nproc)" -LE 'main|widgets'
xvfb-run -a ctest --preset windows -j 1 -L 'main|widgets'

if [ "${TALUPEX_SKIP_SERVER_TESTS:-}" != 1 ]; then
  step "the database tests again under Wine, against a Firebird server"
  "$here/scripts/install-deps.sh" --server
  server="$(mktemp -d "${TMPDIR:-/tmp}/talupex-windows-server-XXXXXX")"
  stop_server() {
    bash "$here/scripts/firebird-server.sh" stop "$server" || true
    rm -rf "$server"
  }
  trap stop_server EXIT
  bash "$here/scripts/firebird-server.sh" setup "$server"
  # The tests may stop and start this server (the outage test runs alone); a Windows test
  # runs it as a Unix program, whose end Wine does not wait for.
  cat >"$server/control" <<CONTROL
#!/usr/bin/env bash
exec bash '$here/scripts/firebird-server.sh' "\$1" '$server'
CONTROL
  chmod 0700 "$server/control"
  export TALUPEX_TEST_SERVER_INI="$server/connection.ini" TALUPEX_TEST_SERVER_CONTROL="$server/control"
  xvfb-run -a ctest --preset windows -j "$(nproc)" -L 'db|store|orders|print|tools|server'
  xvfb-run -a ctest --preset windows -j 1 -L 'main|widgets'
  unset TALUPEX_TEST_SERVER_INI TALUPEX_TEST_SERVER_CONTROL
  stop_server
  trap - EXIT
fi

step "the templates print the same text as on Linux"
linux_admin="${TALUPEX_BUILD_DIR:-$here/build}/tools/admin/talupex-admin"
work="$(mktemp -d "${TMPDIR:-/tmp}/talupex-windows-XXXXXX")"
trap 'rm -rf "$work"' EXIT
if [ -x "$linux_admin" ]; then
  cp tests/windows/orders.csv "$work/"
  for t in vir01 vir03 vir03z vir03b; do
    (cd "$work" && QT_QPA_PLATFORM=offscreen "$linux_admin" render "$here/templates/$t.lrf" \
      "linux-$t.pdf" --data frDBDataSet1=orders.csv >/dev/null 2>&1)
    (cd "$work" && xvfb-run -a "$wine_run" "$here/build-windows/bin/talupex-admin.exe" \
      render "$here/templates/$t.lrf" "windows-$t.pdf" --data frDBDataSet1=orders.csv \
      >/dev/null 2>&1)
    if ! cmp -s <(pdftotext -layout "$work/linux-$t.pdf" -) \
      <(pdftotext -layout "$work/windows-$t.pdf" -); then
      echo "windows: $t.lrf prints other text than on Linux" >&2
      diff <(pdftotext -layout "$work/linux-$t.pdf" -) \
        <(pdftotext -layout "$work/windows-$t.pdf" -) | head -20 >&2
      exit 1
    fi
  done
  echo "windows: the four templates print the same text as on Linux"
else
  echo "windows: no Linux build in ${linux_admin%/tools/*}; the comparison is skipped"
fi

step "the setup program"
rm -f build-windows/talupex-*-win64-setup.exe
(cd build-windows && cpack -G NSIS >cpack.log 2>&1) || { cat build-windows/cpack.log >&2; exit 1; }
setup=$(ls build-windows/talupex-*-win64-setup.exe)
target='C:\TALUPEX-proba'
unix_target="$WINEPREFIX/drive_c/TALUPEX-proba"
# What an earlier run left is removed as a user would remove it.
if [ -f "$unix_target/Uninstall.exe" ]; then
  "$wine_run" "$unix_target/Uninstall.exe" /S || true
  timeout 120 wineserver -w
fi
rm -rf "$unix_target"
"$wine_run" "$setup" /S "/D=$target"
timeout 120 wineserver -w
[ -f "$unix_target/bin/talupex.exe" ] || { echo "windows: the setup program installed nothing" >&2; exit 1; }
find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name TALUPEX.lnk | grep -q . ||
  { echo "windows: the setup program made no Start-menu entry" >&2; exit 1; }
WINEPATH= "$wine_run" "$unix_target/bin/talupex-admin.exe" --version
[ -f "$unix_target/share/talupex/data/sifre-placanja.csv" ] ||
  { echo "windows: the setup program installed no payment codes" >&2; exit 1; }
(cd "$work" && WINEPATH= "$wine_run" "$unix_target/bin/talupex-admin.exe" codes) | tr -d '\r' |
  grep -qx '21 R Promet robe i usluga - finalna potrošnja' ||
  { echo "windows: the installed tool lists no payment codes" >&2; exit 1; }
(cd "$work" && WINEPATH= xvfb-run -a "$wine_run" "$unix_target/bin/talupex-admin.exe" render \
  "$here/templates/vir03.lrf" installed.pdf --data frDBDataSet1=orders.csv >/dev/null 2>&1)
[ "$(pdfinfo "$work/installed.pdf" | awk '/^Pages:/ {print $2}')" -ge 1 ] ||
  { echo "windows: the installed tool printed no PDF" >&2; exit 1; }

step "the installed programs keep orders with nothing else installed"
# WINEPATH empty: the programs find only what the setup program put beside them.
installed() {
  local status=0
  (cd "$folder" && WINEPATH= "$wine_run" "$unix_target/bin/talupex-admin.exe" "$@") || status=$?
  [ "$status" -eq 0 ] || echo "windows: the installed talupex-admin.exe $* ended with status $status" >&2
  return "$status"
}
# One new folder, its orders, the print file and a Halcom file. Under load Wine now and then
# ends a program of ours with a failing status and no word, after its work: a second folder
# is tried then, and the failure is said; a second failure fails the stage.
keep_orders() {
  folder="$work/folder$1"
  mkdir "$folder" &&
    installed init >/dev/null &&
    installed demo 5 >/dev/null &&
    installed print-file >/dev/null &&
    installed export halcom halcom.txt --payer-account 115000000123456717 >/dev/null &&
    [ -s "$folder/virman.txt" ] && [ -s "$folder/halcom.txt" ]
}
if ! keep_orders 1; then
  echo "windows: the installed tool failed once in $folder (see above); once more in a new folder" >&2
  keep_orders 2 || { echo "windows: the installed tool failed again in $folder" >&2; exit 1; }
fi
if [ -x "$linux_admin" ]; then
  mkdir "$work/linux"
  (cd "$work/linux" && "$linux_admin" init . >/dev/null && "$linux_admin" demo 5 >/dev/null &&
    "$linux_admin" print-file >/dev/null &&
    "$linux_admin" export halcom halcom.txt --payer-account 115000000123456717 >/dev/null)
  for f in virman.txt halcom.txt; do
    cmp "$work/linux/$f" "$folder/$f" ||
      { echo "windows: $f differs from the Linux build's for the same orders" >&2; exit 1; }
  done
  echo "windows: virman.txt and the Halcom file are byte-equal to the Linux build's"
fi
# The window over that folder: it must come up alone, with no message box beside it (a
# folder it could not open would show the warning and the question).
window_check() {
  local pid shown=""
  # Wine's session of the tool runs above had no display; the window needs one of its own.
  timeout 120 wineserver -w || true
  (cd "$folder" && WINEPATH= exec "$wine_run" "$unix_target/bin/talupex.exe") >"$folder.log" 2>&1 &
  pid=$!
  for _ in $(seq 60); do
    sleep 1
    shown="$(xwininfo -root -children | grep -o '"[^"]*": ("talupex.exe"' | grep -v '"Default IME"' || true)"
    [ -n "$shown" ] && break
  done
  sleep 3
  shown="$(xwininfo -root -children | grep -o '"[^"]*": ("talupex.exe"' | grep -v '"Default IME"' || true)"
  kill "$pid" 2>/dev/null || true
  timeout 60 wineserver -k || true
  [ "$shown" = '"TALUPEX": ("talupex.exe"' ] || {
    echo "windows: the installed window did not come up alone; top-level windows: ${shown:-none}" >&2
    cat "$folder.log" >&2
    return 1
  }
}
export folder unix_target wine_run
xvfb-run -a bash -c "$(declare -f window_check); window_check"
echo "windows: the installed tool prepares a folder and the installed window opens it"

# As a user removes it: the uninstaller copies itself away to delete itself too; wait for it.
"$wine_run" "$unix_target/Uninstall.exe" /S
timeout 120 wineserver -w
left=0
if [ -d "$unix_target" ]; then
  left=$(find "$unix_target" -type f | wc -l)
fi
[ "$left" -eq 0 ] || { echo "windows: the uninstaller left $left program files" >&2; exit 1; }
echo "windows: $(basename "$setup") installs silently, its tool works, and it uninstalls"
