#!/usr/bin/env bash
# Installs the Debian packages TALUPEX needs to build, run and test. Idempotent.
#   --server   also the Firebird server, for the test run against a real server
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libgtest-dev libgmock-dev googletest
  poppler-utils xvfb xauth fonts-liberation2
  # the banner hands its address to xdg-open; lrelease compiles the translation of Qt's texts
  xdg-utils qt6-l10n-tools
  libzint-dev zbar-tools
  # reading bills' QR codes (ZXing-C++, QtPdf); qrencode makes the tests' codes
  libzxing-dev qt6-pdf-dev qrencode
  # CI's checks and the package: format, tidy, icon sizes, menu entry, manual page
  clang-format-14 cmake-format clang-tidy-16 python3 librsvg2-bin desktop-file-utils help2man
  man-db
)
if [ "${1:-}" = "--server" ]; then
  packages+=(firebird3.0-server)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q "${missing[@]}"
fi
