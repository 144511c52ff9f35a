#!/usr/bin/env bash
# svgview_unloadable.sh SVGVIEW WORK_DIR
#
# svgview --shot on pictures that cannot be loaded (not a BVG file, an empty
# file): it ends within the limit with a message naming the picture and a
# status other than 0, and writes no screenshot.
set -u
SVGVIEW=$1
WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK"
export QT_QPA_PLATFORM=offscreen
printf 'not a picture at all\n' >"$WORK/garbage.bvg"
: >"$WORK/empty.bvg"
failed=0
for name in garbage empty; do
  timeout 30 "$SVGVIEW" --shot "$WORK/$name.png" "$WORK/$name.bvg" >"$WORK/$name.log" 2>&1
  got=$?
  if [ "$got" -eq 0 ] || [ "$got" -eq 124 ] || [ "$got" -gt 128 ]; then
    echo "FAILED  $name.bvg: status $got (124: did not end)"
    failed=1
  elif ! grep -q "svgview: .*$name.bvg could not be loaded" "$WORK/$name.log"; then
    echo "FAILED  $name.bvg: no message naming the picture"
    failed=1
  elif [ -e "$WORK/$name.png" ]; then
    echo "FAILED  $name.bvg: a screenshot was written"
    failed=1
  else
    echo "ok      $name.bvg: status $got"
  fi
  sed 's/^/        | /' "$WORK/$name.log" | tail -n 5
done
exit "$failed"
