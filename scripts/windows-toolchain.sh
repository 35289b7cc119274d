#!/usr/bin/env bash
# Prepares this Debian machine for Windows work and cross-builds, once, the Windows
# libraries TALUPEX links: Qt 6 base (Core, Gui, Widgets, PrintSupport, Test, the
# windows platform plugin), zint and GoogleTest, all from Debian's source packages,
# plus Firebird's platform-neutral headers.
#
#   scripts/windows-toolchain.sh
#
# Everything lands in $TALUPEX_WINDOWS_SDK (default ~/.cache/talupex/windows):
#   qt/      the Qt prefix (CMAKE_PREFIX_PATH)
#   deps/    zint, gtest/gmock (static) and the Firebird headers
#   src/ build/ logs/   sources, build trees and build logs
# Each part leaves a stamp file there and is skipped on the next run.
# A project build then needs:
#   -DCMAKE_TOOLCHAIN_FILE=cmake/windows-mingw.cmake -DQT_HOST_PATH=/usr
#   -DCMAKE_PREFIX_PATH="$TALUPEX_WINDOWS_SDK/qt;$TALUPEX_WINDOWS_SDK/deps"
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
sdk="${TALUPEX_WINDOWS_SDK:-$HOME/.cache/talupex/windows}"
toolchain="$here/cmake/windows-mingw.cmake"
export TALUPEX_WINDOWS_SDK="$sdk"
mkdir -p "$sdk"/{src,build,logs,deps}
sdk="$(cd "$sdk" && pwd)"

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

# Heavy steps run only on idle CPU: the machine is shared with other builds.
low=(nice -n 19)
command -v ionice >/dev/null && low+=(ionice -c3)
jobs="$(nproc)"

# Runs "$@" with its output in logs/<name>.log; on failure shows the log's tail.
logged() {
  local name="$1"
  shift
  if ! "$@" >>"$sdk/logs/$name.log" 2>&1; then
    echo "!! $name failed; last lines of $sdk/logs/$name.log:" >&2
    tail -n 40 "$sdk/logs/$name.log" >&2
    exit 1
  fi
}

# Times one part: part NAME STAMP FUNCTION; skipped when the stamp exists.
part() {
  local name="$1" stamp="$sdk/$2" fn="$3"
  if [ -e "$stamp" ]; then
    echo "== $name: already done ($(basename "$stamp"))"
    return
  fi
  local start=$SECONDS
  echo "== $name: started $(date +%H:%M:%S), log in $sdk/logs/$name.log"
  : >"$sdk/logs/$name.log"
  "$fn"
  touch "$stamp"
  local took=$((SECONDS - start))
  echo "== $name: $((took / 60)) min $((took % 60)) s"
}

# --- Debian packages -------------------------------------------------------------
packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ninja-build cmake dpkg-dev
  # qt6-base-dev holds the host Qt's Qt6HostInfo package that the target Qt's configure needs
  qt6-base-dev qt6-base-dev-tools googletest firebird-dev
  # to run and package the results
  wine wine64 nsis xvfb xauth icoutils librsvg2-bin poppler-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

# Source packages come from the same mirror and suites as the binary ones.
srclist=/etc/apt/sources.list.d/talupex-deb-src.sources
need_update=0
if [ ! -e "$srclist" ] && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/debian.sources; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$srclist" >/dev/null
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ "$need_update" -eq 1 ]; then
  start=$SECONDS
  $SUDO apt-get update -q
  [ ${#missing[@]} -eq 0 ] || $SUDO apt-get install -y -q "${missing[@]}"
  echo "== packages: $((SECONDS - start)) s"
fi

# The target Qt must be the same version as the host tools that build it.
qt_deb="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
qt_version="${qt_deb%%+*}"
qt_version="${qt_version%%-*}"
gtest_version="$(dpkg-query -W -f='${Version}' googletest)"
gtest_version="${gtest_version%%-*}"

# Downloads a source package (once) and unpacks it with Debian's patches applied.
fetch_source() {
  local pkg="$1" want="$2" dest="$3"
  [ -d "$dest" ] && return
  mkdir -p "$sdk/src/download"
  (
    cd "$sdk/src/download"
    if ! ls "${pkg}"_*.dsc >/dev/null 2>&1; then
      # Prefer the exact version of the installed binaries; the mirror may only hold a newer one.
      apt-get source --download-only "$pkg${want:+=$want}" >>"$sdk/logs/source-$pkg.log" 2>&1 ||
        logged "source-$pkg" apt-get source --download-only "$pkg"
    fi
    local dsc
    dsc="$(ls -1 "${pkg}"_*.dsc | sort -V | tail -n 1)"
    rm -rf "$dest.tmp"
    logged "source-$pkg" dpkg-source --no-copy -x "$dsc" "$dest.tmp"
    mv "$dest.tmp" "$dest"
  )
}

# --- qtbase ------------------------------------------------------------------------
build_qt() {
  local src="$sdk/src/qtbase" bld="$sdk/build/qtbase"
  fetch_source qt6-base "$qt_deb" "$src"
  # A half-installed prefix must not be found while configuring.
  rm -rf "$bld" "$sdk/qt"
  local off=(
    system_zlib system_png system_jpeg system_freetype system_harfbuzz system_pcre2
    system_doubleconversion system_textmarkdownreader
    zstd icu network dbus concurrent sql vulkan
    # Debian's repacked source lacks src/3rdparty/wintab.
    tabletevent
  )
  local flags=()
  for f in "${off[@]}"; do flags+=("-DFEATURE_$f=OFF"); done
  logged qtbase "${low[@]}" cmake -G Ninja -S "$src" -B "$bld" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$sdk/qt" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=no -DFEATURE_testlib=ON \
    "${flags[@]}"
  logged qtbase "${low[@]}" ninja -C "$bld" -j "$jobs"
  logged qtbase cmake --install "$bld"
}

# --- zint --------------------------------------------------------------------------
build_zint() {
  local src="$sdk/src/zint" bld="$sdk/build/zint"
  fetch_source zint "" "$src"
  rm -rf "$bld"
  # Only the static back-end library: the program draws bar codes as vectors. Installed
  # by hand as libzint.a, so that find_library(zint) finds it and no DLL has to ship.
  logged zint "${low[@]}" cmake -G Ninja -S "$src" -B "$bld" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DZINT_STATIC=ON -DZINT_USE_PNG=OFF -DZINT_USE_QT=OFF -DZINT_TEST=OFF
  logged zint "${low[@]}" ninja -C "$bld" -j "$jobs" zint-static
  mkdir -p "$sdk/deps/lib" "$sdk/deps/include"
  cp "$bld/backend/libzint-static.a" "$sdk/deps/lib/libzint.a"
  cp "$src/backend/zint.h" "$sdk/deps/include/"
}

# --- GoogleTest --------------------------------------------------------------------
build_gtest() {
  local bld="$sdk/build/googletest"
  rm -rf "$bld"
  logged googletest "${low[@]}" cmake -G Ninja -S /usr/src/googletest -B "$bld" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$sdk/deps" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  logged googletest "${low[@]}" ninja -C "$bld" -j "$jobs"
  logged googletest cmake --install "$bld"
}

# --- Firebird headers --------------------------------------------------------------
# Interface.h and the ibase.h it includes carry no platform code; copied so the
# Windows build never has to search /usr/include.
copy_firebird() {
  mkdir -p "$sdk/deps/include"
  cp -r /usr/include/firebird /usr/include/ibase.h /usr/include/iberror.h \
    /usr/include/ib_util.h "$sdk/deps/include/"
}

total=$SECONDS
# The quick parts first, so that a mistake in them shows within seconds.
part firebird-headers ".firebird-headers.done" copy_firebird
part googletest ".googletest-$gtest_version.done" build_gtest
part zint ".zint.done" build_zint
part qtbase ".qt-$qt_version.done" build_qt
echo "== all: $(((SECONDS - total) / 60)) min $(((SECONDS - total) % 60)) s; SDK in $sdk"
