#!/usr/bin/env bash
# Set up and build, lay out a local installation tree under run/ with the
# demonstration catalogue, and start kmain there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

RUN_DIR=$ROOT_DIR/run
"$ROOT_DIR/scripts/install-tree.sh" "$BUILD_DIR" "$RUN_DIR"
PROG_DIR=$RUN_DIR/kaldor/dovo
if [ ! -x "$PROG_DIR/kmain" ]; then
  echo "kmain is not built yet; the installation tree is ready in $RUN_DIR"
  exit 0
fi
cd "$PROG_DIR"
export KALDOR_DRIVES="C=$RUN_DIR;${KALDOR_DRIVES:-}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./kmain "$@"
fi
exec ./kmain "$@"
