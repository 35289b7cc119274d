#!/usr/bin/env bash
# Prepares this Debian machine for Windows work and cross-builds, once, the Windows
# libraries TALUPEX links: Qt 6 base (Core, Gui, Widgets, PrintSupport, Test, the
# windows platform plugin), zint and GoogleTest, and Firebird 3's client library and
# embedded engine with libtommath and ICU, all from Debian's source packages.
#
#   scripts/windows-toolchain.sh            every part
#   scripts/windows-toolchain.sh PART...    only these (firebird-headers, googletest, zint,
#                                           qtbase, firebird: every firebird-* part)
#
# Everything lands in $TALUPEX_WINDOWS_SDK (default ~/.cache/talupex/windows):
#   qt/      the Qt prefix (CMAKE_PREFIX_PATH)
#   deps/    zint, gtest/gmock (static) and the Firebird headers
#   firebird/  Firebird for Windows, laid out to be copied whole beside the program:
#            fbclient.dll (exports only the client API), ib_util.dll, ICU's
#            icuuc72.dll icuin72.dll icudt72.dll icudt72l.dat (the engine loads them
#            from fbclient.dll's folder), plugins/Engine12.dll (the embedded engine),
#            intl/fbintl.dll + fbintl.conf (character sets beyond UTF8), firebird.msg.
#            Not to ship: include/ (headers) and lib/libfbclient.dll.a. The GCC runtime
#            DLLs that ship with the program serve these too.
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

# The parts named on the command line (a name also selects its NAME-* parts); none: all.
selected=("$@")
wanted() {
  [ ${#selected[@]} -eq 0 ] && return 0
  local s
  for s in "${selected[@]}"; do
    if [ "$1" = "$s" ] || [ "${1#"$s"-}" != "$1" ]; then
      return 0
    fi
  done
  return 1
}

# Times one part: part NAME STAMP FUNCTION; skipped when the stamp exists.
# Two runs at once (say, one part each) never build the same part together.
part() {
  local name="$1" stamp="$sdk/$2" fn="$3" lock
  wanted "$name" || return 0
  exec {lock}>"$sdk/logs/.$name.lock"
  flock "$lock"
  if [ -e "$stamp" ]; then
    echo "== $name: already done ($(basename "$stamp"))"
    exec {lock}>&-
    return
  fi
  local start=$SECONDS
  echo "== $name: started $(date +%H:%M:%S), log in $sdk/logs/$name.log"
  : >"$sdk/logs/$name.log"
  "$fn"
  touch "$stamp"
  exec {lock}>&-
  local took=$((SECONDS - start))
  echo "== $name: $((took / 60)) min $((took % 60)) s"
}

# --- Debian packages -------------------------------------------------------------
packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ninja-build cmake dpkg-dev
  # qt6-base-dev holds the host Qt's Qt6HostInfo package that the target Qt's configure needs
  qt6-base-dev qt6-base-dev-tools googletest firebird-dev
  # Firebird for Windows: Debian's gpre and isql-fb (with the embedded engine of the
  # server package) make its generated sources; the rest configures natively
  autoconf automake m4 patch libtommath-dev libicu-dev firebird3.0-utils firebird3.0-server-core
  # to run and package the results
  wine wine64 nsis xvfb xauth x11-utils icoutils librsvg2-bin poppler-utils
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
fb_deb="$(dpkg-query -W -f='${Version}' firebird-dev)"
icu_deb="$(dpkg-query -W -f='${Version}' libicu-dev)"
tommath_deb="$(dpkg-query -W -f='${Version}' libtommath-dev)"
icu_major="${icu_deb%%.*}"
# A changed patch builds Firebird again.
fb_key="${fb_deb%%.ds*}-$(cat "$here"/scripts/windows-firebird/*.patch | sha256sum | cut -c1-12)"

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

# --- Firebird for Windows ----------------------------------------------------------
# Debian's firebird3.0 source has a CMake build that cross-compiles with MinGW once
# patched (scripts/windows-firebird/, each patch says why). Its generated sources need
# Firebird's own tools: Debian's gpre and isql-fb of the same version make them, so no
# engine is built natively; only the parser generator, cloop and makeHeader are.
fbw="$sdk/build/firebird-win"
# MinGW headers and static libraries Firebird is built against: libtommath, ICU's headers.
fbprefix="$fbw/prefix"

build_fb_tommath() {
  local src="$sdk/src/libtommath" bld="$fbw/tommath"
  fetch_source libtommath "$tommath_deb" "$src"
  rm -rf "$bld"
  mkdir -p "$fbw"
  cp -a "$src" "$bld"
  logged firebird-tommath "${low[@]}" make -C "$bld" -j "$jobs" CFLAGS=-O2 \
    CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar RANLIB=x86_64-w64-mingw32-ranlib \
    libtommath.a
  mkdir -p "$fbprefix/lib" "$fbprefix/include"
  cp "$bld/libtommath.a" "$fbprefix/lib/"
  cp "$bld/tommath.h" "$fbprefix/include/"
}

# ICU's cross build wants a native tree, but with no tools and the data packaged as an
# archive it reads only that tree's configuration: nothing is compiled natively.
# Incremental once configured: an interrupted run goes on where it stopped.
build_fb_icu() {
  local src="$sdk/src/icu" bld="$fbw/icu"
  fetch_source icu "$icu_deb" "$src"
  if [ ! -f "$bld/cross/Makefile" ]; then
    rm -rf "$bld"
    mkdir -p "$bld/native" "$bld/cross/lib" "$bld/cross/bin"
    logged firebird-icu env -C "$bld/native" "$src/source/configure" \
      --disable-tests --disable-samples --disable-extras
    logged firebird-icu make -C "$bld/native" config/icucross.mk config/icucross.inc
    logged firebird-icu env -C "$bld/cross" "$src/source/configure" --host=x86_64-w64-mingw32 \
      CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
      --with-cross-build="$bld/native" --with-data-packaging=archive \
      --disable-tools --disable-tests --disable-samples --disable-extras --disable-layoutex \
      --disable-icuio
  fi
  local d
  for d in stubdata common i18n; do
    logged firebird-icu "${low[@]}" make -C "$bld/cross/$d" -j "$jobs"
  done
}

# The release tarball lacks the CMake template of autoconfig.h: autoheader makes it from
# configure.ac, and its #undef lines become CMake's.
fb_autoconfig_template() {
  local src="$1" tmp="$fbw/autoheader"
  rm -rf "$tmp"
  mkdir -p "$tmp/builds/make.new/config" "$tmp/src/include/gen" "$tmp/m4"
  cp "$src/configure.ac" "$src"/*.m4 "$tmp/"
  logged firebird-source env -C "$tmp" aclocal -I .
  logged firebird-source env -C "$tmp" autoheader
  sed -E \
    -e 's/^#undef (FB_[A-Z]*DIR|FB_PREFIX|FB_IPC_NAME|FB_LOGFILENAME|FB_SERVICE_NAME|SHRLIB_EXT)$/#define \1 "@\1@"/' \
    -e 's/^#undef (FB_SERVICE_PORT|CASE_SENSITIVITY)$/#define \1 @\1@/' \
    -e 's/^#undef HAVE_CMATH$/#define HAVE_CMATH 1/' \
    -e 's/^#undef ([A-Za-z_0-9]+)$/#cmakedefine \1 @\1@/' \
    "$tmp/builds/make.new/config/config.h.in" >"$src/src/include/gen/autoconfig.h.in"
  printf '\n#cmakedefine MINGW 1\n' >>"$src/src/include/gen/autoconfig.h.in"
  rm -rf "$tmp"
}

# One embedded-SQL source through gpre, against a copy of the metadata database, with the
# flags of the build's own master step: fb_gpre NATIVE_SRC SOURCE_SRC FILE FLAG...
fb_gpre() {
  local gen="$1" src="$2" f="$3"
  shift 3
  local out="$gen/$f.master.cpp"
  mkdir -p "$out.d"
  cp "$gen/metadata.fdb" "$out.d/yachts.lnk"
  logged firebird-source env -C "$gen" FIREBIRD_LOCK="$gen/lock" FIREBIRD_TMP="$gen/lock" \
    gpre "$@" -b "$out.d/" "$src/$f" "$out"
}

prepare_fb_source() {
  local src="$fbw/src" nat="$fbw/native" p f
  fetch_source firebird3.0 "$fb_deb" "$sdk/src/firebird3.0"
  rm -rf "$src" "$nat" "$fbw/cross"
  mkdir -p "$fbw"
  cp -a "$sdk/src/firebird3.0" "$src"
  for p in "$here"/scripts/windows-firebird/*.patch; do
    logged firebird-source patch -d "$src" -p1 -i "$p"
  done
  fb_autoconfig_template "$src"
  # Debian removed the generated ids.h; m4 makes it from its source.
  # shellcheck disable=SC2016 # expanded by the inner shell
  logged firebird-source sh -c 'cd "$1/builds" && m4 ../src/misc/ids.m >../src/include/gen/ids.h' \
    sh "$src"
  logged firebird-source "${low[@]}" cmake -G Ninja -S "$src" -B "$nat" -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DTOMMATH_LIBRARY=/usr/lib/x86_64-linux-gnu/libtommath.so
  logged firebird-source "${low[@]}" ninja -C "$nat" -j "$jobs" parse UpdateCloopInterfaces makeHeader
  # The one-file public ibase.h, as the Linux build installs it: makeHeader inlines the
  # headers it includes, taken from its working folder.
  mkdir -p "$nat/header"
  cp "$src"/src/include/{types_pub,consts_pub}.h "$src"/src/dsql/sqlda_pub.h \
    "$src"/src/common/dsc_pub.h "$src"/src/jrd/{ibase,inf_pub,blr}.h "$src"/src/include/gen/iberror.h \
    "$nat/header/"
  # shellcheck disable=SC2016 # expanded by the inner shell
  logged firebird-source sh -c 'cd "$1/header" && ../src/bin/makeHeader <ibase.h >"$1/ibase.h"' sh "$nat"
  local gen="$nat/src"
  mkdir -p "$gen/lock"
  rm -f "$gen/metadata.fdb"
  logged firebird-source env -C "$gen" FIREBIRD_LOCK="$gen/lock" FIREBIRD_TMP="$gen/lock" \
    isql-fb -q -i "$src/src/dbs/metadata.sql"
  for f in burp/backup.epp burp/restore.epp burp/OdsDetection.epp utilities/gstat/dba.epp \
    alice/alice_meta.epp yvalve/array.epp yvalve/blob.epp; do
    fb_gpre "$gen" "$src/src" "$f" -n -m
  done
  for f in dsql/metd.epp dsql/DdlNodes.epp dsql/PackageNodes.epp jrd/dfw.epp jrd/dpm.epp \
    jrd/dyn_util.epp jrd/fun.epp jrd/grant.epp jrd/ini.epp jrd/met.epp jrd/scl.epp \
    jrd/Function.epp; do
    fb_gpre "$gen" "$src/src" "$f" -n -ids -gds_cxx
  done
}

# Incremental: after a failure the next run goes on where this one stopped. Firebird
# loads ICU at run time and needs only its headers, so this part and ICU's build can run
# at once (scripts/windows-toolchain.sh firebird-icu & scripts/windows-toolchain.sh firebird).
build_fb_libs() {
  local src="$fbw/src" bld="$fbw/cross" shim="$fbw/shim" h
  fetch_source icu "$icu_deb" "$sdk/src/icu"
  mkdir -p "$fbprefix/include/unicode"
  cp -p "$sdk"/src/icu/source/common/unicode/*.h "$sdk"/src/icu/source/i18n/unicode/*.h \
    "$fbprefix/include/unicode/"
  # Firebird includes some Windows headers by capitalised names; MinGW's are lower case.
  rm -rf "$shim"
  mkdir -p "$shim"
  for h in Security.h WinSock2.h Windows.h Winsock2.h Ws2tcpip.h Wspiapi.h; do
    ln -s "/usr/x86_64-w64-mingw32/include/${h,,}" "$shim/$h"
  done
  local cflags="-I$fbprefix/include -I$shim -fno-strict-aliasing -mthreads"
  # As Debian's rules build this source with a modern GCC (memory pools, ICU's UChar).
  local cxxflags="$cflags -fno-lifetime-dse -fno-delete-null-pointer-checks -DUCHAR_TYPE=uint16_t"
  # ICU_EXTRACT and ZLIB_EXTRACT skip unpacking upstream's prebuilt Windows archives.
  # Without zlib's header the client has no wire compression, which a desk does not need.
  [ -f "$bld/build.ninja" ] ||
    logged firebird-libs "${low[@]}" cmake -G Ninja -S "$src" -B "$bld" -Wno-dev \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DNATIVE_BUILD_DIR="$fbw/native" -DTOMMATH_LIBRARY="$fbprefix/lib/libtommath.a" \
      -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
      -DICU_EXTRACT=true -DZLIB_EXTRACT=true
  logged firebird-libs "${low[@]}" ninja -C "$bld" -j "$jobs" yvalve engine12 intl ib_util
}

# Lays out $sdk/firebird (see the top of this file), strips it and checks it.
stage_fb() {
  local out="$sdk/firebird" bld="$fbw/cross/firebird" src="$fbw/src" icu="$fbw/icu/cross"
  rm -rf "$out"
  mkdir -p "$out/plugins" "$out/intl" "$out/include/firebird" "$out/lib"
  cp "$bld/fbclient.dll" "$bld/ib_util.dll" "$out/"
  cp "$bld/plugins/Engine12.dll" "$out/plugins/"
  cp "$bld/intl/fbintl.dll" "$src/builds/install/misc/fbintl.conf" "$out/intl/"
  cp "$icu/lib/icuuc$icu_major.dll" "$icu/lib/icuin$icu_major.dll" \
    "$icu/stubdata/icudt$icu_major.dll" "$sdk/src/icu/source/data/in/icudt${icu_major}l.dat" "$out/"
  # Making the message file needs a native engine; Debian's, of the same version, holds
  # the same texts in the same little-endian layout.
  cp /usr/lib/x86_64-linux-gnu/firebird/3.0/firebird.msg "$out/"
  cp "$src"/src/include/firebird/*.h "$out/include/firebird/"
  cp "$fbw/native/ibase.h" "$src/src/include/gen/iberror.h" "$src/src/extlib/ib_util.h" "$out/include/"
  cp "$fbw/cross/src/libfbclient.dll.a" "$out/lib/"
  find "$out" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

  local f bad=0
  for f in fbclient.dll ib_util.dll plugins/Engine12.dll intl/fbintl.dll intl/fbintl.conf \
    "icuuc$icu_major.dll" "icuin$icu_major.dll" "icudt$icu_major.dll" "icudt${icu_major}l.dat" \
    firebird.msg include/firebird/Interface.h include/firebird/IdlFbInterfaces.h include/ibase.h \
    lib/libfbclient.dll.a; do
    [ -s "$out/$f" ] || {
      echo "!! firebird: $out/$f is missing" >&2
      bad=1
    }
  done
  # fbclient.dll exports exactly the names of Firebird's own list, not every symbol.
  local want have
  want="$(sed -n '/^EXPORTS/,$p' "$src/builds/win32/defs/firebird.def" | grep -cE '^[[:space:]]+[A-Za-z_]')"
  have="$(x86_64-w64-mingw32-objdump -p "$out/fbclient.dll" |
    sed -n 's/^[[:space:]]*\[Name Pointer\/Ordinal\] Table[[:space:]]*\([0-9a-fA-F]*\)$/\1/p')"
  have=$((16#${have:-0}))
  echo "fbclient.dll exports $have names (firebird.def lists $want)" | tee -a "$sdk/logs/firebird.log"
  if [ "$have" -ne "$want" ]; then
    echo "!! firebird: fbclient.dll exports $have names, firebird.def lists $want" >&2
    bad=1
  fi
  [ "$bad" -eq 0 ] || exit 1
  ls -lR "$out" >>"$sdk/logs/firebird.log"
  if command -v wine >/dev/null; then
    fb_wine_check "$out"
  else
    echo "(no Wine here: the embedded check under Wine is left out)"
  fi
}

# A program loads the folder's fbclient.dll by full path and works embedded under Wine, in
# a Wine prefix of this part's own, with the GCC runtime beside it as a setup would put it.
fb_wine_check() {
  local out="$1" run="$fbw/check" mingw
  rm -rf "$run"
  mkdir -p "$run"
  cp -a "$out"/. "$run/"
  mingw="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
  cp "$mingw/libstdc++-6.dll" "$mingw/libgcc_s_seh-1.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$run/"
  logged firebird "${low[@]}" x86_64-w64-mingw32-g++-posix -std=c++17 -O1 -static \
    -I"$out/include" -o "$run/embedded-check.exe" "$here/scripts/windows-firebird/embedded-check.cpp"
  local dos="Z:${run//\//\\}"
  WINEPREFIX="$fbw/wine" logged firebird "$here/scripts/wine-run" "$run/embedded-check.exe" \
    "$dos\\fbclient.dll" "$dos\\check.fdb"
  tail -n 4 "$sdk/logs/firebird.log"
  rm -rf "$run"
}

total=$SECONDS
# The quick parts first, so that a mistake in them shows within seconds.
part firebird-headers ".firebird-headers.done" copy_firebird
part googletest ".googletest-$gtest_version.done" build_gtest
part zint ".zint.done" build_zint
part qtbase ".qt-$qt_version.done" build_qt
part firebird-tommath ".firebird-tommath-$tommath_deb.done" build_fb_tommath
part firebird-source ".firebird-source-$fb_key.done" prepare_fb_source
part firebird-libs ".firebird-libs-$fb_key.done" build_fb_libs
part firebird-icu ".firebird-icu-$icu_deb.done" build_fb_icu
part firebird ".firebird-$fb_key-icu$icu_deb.done" stage_fb
echo "== all: $(((SECONDS - total) / 60)) min $(((SECONDS - total) % 60)) s; SDK in $sdk"
