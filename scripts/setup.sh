#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine and builds the tree.
# Sourced by run.sh and test.sh; leaves BUILD_DIR set.
set -euo pipefail
ROOT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT_DIR/build}

PACKAGES=(g++ cmake make ccache pkg-config qt6-base-dev qt6-base-dev-tools
  qt6-5compat-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n qt6-svg-dev
  libpng-dev zlib1g-dev libminizip-dev libgtest-dev libgmock-dev libbenchmark-dev
  libtiff-dev libsqlite3-dev fonts-noto-cjk xvfb xauth poppler-utils)
# Info-ZIP's unzip: the reference of the reception benchmark.
PACKAGES+=(unzip)
# Info-ZIP's zip: deliveries packed as their producer packs them (zip64,
# bzip2, encrypted) for the reception tests.
PACKAGES+=(zip)
# libxcb: the splash window of kmain, drawn on the X display without the toolkit.
PACKAGES+=(libxcb1-dev)
# xdg-email: the log display of qemsetup hands its mail to the desktop's mail program.
PACKAGES+=(xdg-utils)
# clang with libFuzzer and the sanitizers' runtimes: the fuzz targets
# (scripts/fuzz.sh, and their short run in the tests); llvm for the
# symbolizer of the sanitizers' reports.
PACKAGES+=(clang libclang-rt-dev llvm)
# A print system of the print program's tests' own: the CUPS scheduler with a
# PDF queue (the tests start it themselves and skip without it).
PACKAGES+=(cups-daemon cups-client printer-driver-cups-pdf)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
# The configuration a packager builds (Release, no debug information): the
# suite tests what is shipped, and the build takes far less time.
cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
