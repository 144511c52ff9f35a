#!/usr/bin/env bash
# install-tree.sh BUILD_DIR TARGET_ROOT
# Lays out an installation tree: TARGET_ROOT stands for drive C:, the program
# folder is TARGET_ROOT/kaldor/dovo with its sibling folders beside it.
set -euo pipefail
BUILD_DIR=$1
ROOT=$2
PROG=$ROOT/kaldor/dovo
mkdir -p "$PROG" "$ROOT/kaldor/TEMP" "$ROOT/kaldor/WORK" "$ROOT/kaldor/SAVE" \
  "$ROOT/kaldor/log" "$ROOT/kaldor/setfil" "$ROOT/kaldor/HOZON" "$ROOT/kaldor/rendou"
# Programs, libraries and translations of the build.
if [ -d "$BUILD_DIR/root/kaldor/dovo" ]; then
  cp -a "$BUILD_DIR/root/kaldor/dovo/." "$PROG/"
fi
# The help texts of the screens, beside the program folder ("../help/").
if [ -d "$BUILD_DIR/root/kaldor/help" ]; then
  mkdir -p "$ROOT/kaldor/help"
  cp -a "$BUILD_DIR/root/kaldor/help/." "$ROOT/kaldor/help/"
fi
# The demonstration catalogue with its DOZIRO.INI, when the build wrote one.
if [ -d "$BUILD_DIR/democat" ] && [ -x "$BUILD_DIR/democat/install.sh" ]; then
  "$BUILD_DIR/democat/install.sh" "$ROOT"
fi
[ -f "$PROG/VERSION.INI" ] || printf '1.00.00\r\n' > "$PROG/VERSION.INI"
if [ ! -f "$PROG/DOZIRO.INI" ]; then
  printf '[ENVSET]\r\nScreenLANG=02\r\nCDAreaVer=4\r\ndebug=0\r\n' > "$PROG/DOZIRO.INI"
fi
