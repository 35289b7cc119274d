#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, runs the installed programs from PATH
# in an empty folder, then removes the package again.
#   scripts/package-smoke.sh [BUILD_DIR]     default: ./build (or $TALUPEX_BUILD_DIR), built
# A talupex package that was installed before is left alone: the check is skipped.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${TALUPEX_BUILD_DIR:-$here/build}}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if dpkg-query -W -f='${Status}' talupex 2>/dev/null | grep -q 'install ok installed'; then
  echo "package: talupex is installed on this machine already; the package check is skipped"
  exit 0
fi

rm -f "$build"/talupex_*.deb
if ! (cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1); then
  cat "$build/cpack.log" >&2
  exit 1
fi
deb=$(ls "$build"/talupex_*_amd64.deb)
version=$(dpkg-deb -f "$deb" Version)
echo "== $(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"

folder="$(mktemp -d "${TMPDIR:-/tmp}/talupex-package-XXXXXX")"
window_pid=""
cleanup() {
  [ -z "$window_pid" ] || kill -KILL "$window_pid" 2>/dev/null || true
  cd /
  rm -rf "$folder"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q talupex >/dev/null || true
}
trap cleanup EXIT
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >/dev/null

fail() {
  echo "package: $*" >&2
  exit 1
}
# Every command from PATH, in a folder that has nothing yet, as an office would start.
cd "$folder"
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
[ "$(command -v talupex-admin)" = /usr/bin/talupex-admin ] || fail "talupex-admin is not /usr/bin's"
[ "$(talupex-admin --version)" = "talupex-admin $version" ] ||
  fail "talupex-admin --version does not say $version"
desktop-file-validate /usr/share/applications/talupex.desktop
for size in 16 32 48 256; do
  [ -s "/usr/share/icons/hicolor/${size}x${size}/apps/talupex.png" ] || fail "no ${size}px icon"
done
[ -s /usr/share/man/man1/talupex-admin.1.gz ] || fail "no manual page"
# The page says it is UTF-8, and man shows its letters (not "??") in a UTF-8 locale.
zcat /usr/share/man/man1/talupex-admin.1.gz | head -1 | grep -q 'coding: UTF-8' ||
  fail "the manual page does not declare its encoding"
page=$(LC_ALL=C.UTF-8 MANWIDTH=100 man talupex-admin 2>/dev/null)
grep -q 'šabloni' <<<"$page" || fail "man talupex-admin does not show š"
! grep -q '??' <<<"$page" || fail "man talupex-admin shows ?? for letters"

talupex-admin init
for t in vir01.lrf vir03.lrf vir03z.lrf vir03b.lrf; do
  cmp -s "$t" "/usr/share/talupex/templates/$t" || fail "init did not copy the installed $t"
done
talupex-admin codes | grep -qx '21 R Promet robe i usluga - finalna potrošnja' ||
  fail "codes does not list the installed payment codes"
talupex-admin demo 5
talupex-admin report vir01.lrf out.pdf
[ "$(pdfinfo out.pdf | awk '/^Pages:/ {print $2}')" -ge 1 ] || fail "out.pdf has no pages"

# The window, headless, until it has painted itself: Qt's painting log names the top-level
# widget it draws. The program reads no options; everything comes from the environment.
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.widgets.painting=true" \
  talupex >window.log 2>&1 </dev/null &
window_pid=$!
painted=0
for _ in $(seq 1 300); do
  kill -0 "$window_pid" 2>/dev/null || break
  if grep -qs 'qt.widgets.painting: Drawing .* of mainwindow::Tfmain' window.log; then
    painted=1
    break
  fi
  sleep 0.1
done
if [ "$painted" != 1 ]; then
  grep -v '^qt.widgets.painting' window.log >&2 || true
  fail "the window did not paint within 30 s"
fi
sleep 1
kill -0 "$window_pid" 2>/dev/null || fail "the window ended after its first paint"
kill -TERM "$window_pid" 2>/dev/null || true
for _ in $(seq 1 50); do
  kill -0 "$window_pid" 2>/dev/null || break
  sleep 0.1
done
kill -KILL "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true
window_pid=""

# The menu's launcher makes the working folder and starts the program there.
HOME="$folder/home" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.widgets.painting=true" \
  talupex-start >launcher.log 2>&1 </dev/null &
window_pid=$!
started=0
for _ in $(seq 1 100); do
  if [ "$(readlink "/proc/$window_pid/exe")" = /usr/bin/talupex ] &&
    [ "$(readlink "/proc/$window_pid/cwd")" = "$folder/home/TALUPEX" ]; then
    started=1
    break
  fi
  sleep 0.1
done
[ "$started" = 1 ] || fail "talupex-start did not start talupex in a new ~/TALUPEX"
kill -KILL "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true
window_pid=""
echo "package: $(basename "$deb") installs; init, demo, report and the window work from PATH"
