#!/usr/bin/env bash
# run_to_end.sh BUILD_DIR WORK_DIR
#
# Runs every program of the program folder, the tools and the benchmarks of
# the build to their end in an installation tree laid out under WORK_DIR
# (the demonstration catalogue, domestic and overseas), each in a short
# normal run, and checks the status it ends with. A program that ends by a
# signal (a crash in its exit handlers, say) or does not end fails. The
# screen programs end after their first paint (KALDOR_FIRST_PAINT_EXIT=1),
# boxes are answered (KALDOR_AUTO_ANSWER=ok). A program that another one
# started (binrefresh starts kmain, detached) has to end as well: after each
# program the run waits for every process whose program lies in the trees,
# and one still running after the bound fails the check and is ended. The
# run leaves no process behind, also when it fails or is stopped.
set -u
BUILD=$1
WORK=$2
SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

rm -rf "$WORK"
mkdir -p "$WORK/files" "$WORK/home"
mkdir -m 700 "$WORK/runtime"
export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/runtime QT_QPA_PLATFORM=offscreen KALDOR_AUTO_ANSWER=ok
unset KALDOR_DRIVES

lay_out() {   # lay_out ROOT [EU]
  "$SOURCE/scripts/install-tree.sh" "$BUILD" "$1" >/dev/null
  [ $# -lt 2 ] || "$BUILD/democat/install.sh" "$1" "$2" >/dev/null
}
lay_out "$WORK/jp"
lay_out "$WORK/eu" EU
F=$WORK/files

# The processes whose program lies in the trees of this run: a program
# started detached is in a session of its own, so neither the parent nor
# the process group finds it.
tree_processes() {
  local p exe
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    case "$exe" in
      "$WORK"/*) echo "${p#/proc/}" ;;
    esac
  done
}
# Ends the processes given and every process they started.
end_processes() {
  local pid child
  for pid in "$@"; do
    for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
      end_processes "$child"
    done
    kill -KILL "$pid" 2>/dev/null
  done
}
end_tree_processes() {
  local left
  left=$(tree_processes)
  [ -z "$left" ] || end_processes $left
}
trap end_tree_processes EXIT
trap 'exit 143' TERM INT HUP

# Waits up to 60 s in all for the processes of the trees to end; prints
# and ends those still running then.
await_tree_processes() {
  local deadline=$((SECONDS + 60)) pid left
  for pid in $(tree_processes); do
    [ "$SECONDS" -lt "$deadline" ] || break
    timeout "$((deadline - SECONDS))" tail --pid="$pid" -s 0.1 -f /dev/null
  done
  left=$(tree_processes)
  [ -n "$left" ] || return 0
  for pid in $left; do
    echo "left running: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
  end_processes $left
  return 1
}

failed=0
passed=0
# check NAME TREE STATUS COMMAND...: runs COMMAND in the program folder of
# the tree (jp or eu; "-" for the build's bench folder) and wants STATUS.
check() {
  local name=$1 tree=$2 want=$3
  shift 3
  local dir=$WORK/$tree/kaldor/dovo
  [ "$tree" != - ] || dir=$BUILD/bench
  local log=$F/$name.log
  (cd "$dir" && KALDOR_DRIVES="C=$WORK/$tree" timeout 60 "$@") >"$log" 2>&1
  local got=$?
  local stray
  if ! stray=$(await_tree_processes); then
    failed=$((failed + 1))
    echo "FAILED  $name: a program it started did not end within 60 s (status $got)"
    echo "$stray" | sed 's/^/        | /'
    return
  fi
  if [ "$got" -eq "$want" ]; then
    passed=$((passed + 1))
    echo "ok      $name (status $got)"
    return
  fi
  failed=$((failed + 1))
  local why="status $got"
  [ "$got" -ne 124 ] || why="did not end within 60 s"
  [ "$got" -le 128 ] || [ "$got" -eq 124 ] || why="ended by signal $((got - 128))"
  echo "FAILED  $name: $why, expected status $want"
  tail -n 15 "$log" | sed 's/^/        | /'
}

FIRST_PAINT=(env KALDOR_FIRST_PAINT_EXIT=1)

# The screen programs.
check kmain           jp 0 "${FIRST_PAINT[@]}" ./kmain
check kmain-overseas  eu 0 "${FIRST_PAINT[@]}" ./kmain
check qemsetup        jp 0 "${FIRST_PAINT[@]}" ./qemsetup
check qem_mbox-manual jp 0 "${FIRST_PAINT[@]}" ./qem_mbox 1
check qem_mbox-auto   jp 0 ./qem_mbox 0
check qem_back        jp 0 "${FIRST_PAINT[@]}" ./qem_back
check qeminstall      jp 0 "${FIRST_PAINT[@]}" ./qeminstall
# binrefresh starts kmain -v, which ends after its first paint as well.
check binrefresh      jp 0 "${FIRST_PAINT[@]}" ./binrefresh
# No print-job file: the box, then status 1.
check qem_prn         jp 1 ./qem_prn

# The stand-ins of the dealer programs.
for p in wexmain ruxsmain braxmain binrenew sysguard dravik ZNWKAB01; do
  check "$p" jp 0 "./$p" 1 2
done

# The tools.
BVG=$BUILD/democat/bvg/FIG0101.bvg
printf 'AAAA000001BBBB000002CCCC000003' >"$F/master.dat"
printf 'AAAA000001\nBBBB000002\n' >"$F/lines.txt"
mkdir -p "$F/delivery/frame" && echo x >"$F/delivery/frame/A.DAT"
check qem-files      jp 0 ./qem-files DOZIRO.INI
check cdsearch       jp 0 ./cdsearch --file F001 --from 0 --to 9
check qem_mkidx      jp 0 ./qem_mkidx "$F/master.dat" "$F/master.ia" 10 1 4
check catwriter      jp 0 ./catwriter table --engine 1 --data "$F/c.dat" --index "$F/c.ia" --reclen 10 \
                          --keyoff 0 --keylen 4 --input "$F/lines.txt" --lines
check deliverywriter jp 0 ./deliverywriter "$F/generation.dat" 1 3 20250101 "$F/delivery"
check bvgdump        jp 0 ./bvgdump "$BVG"
check bvgrender      jp 0 ./bvgrender "$BVG" "$F/bvgrender.png"
check mmrdemo        jp 0 ./mmrdemo "$F/mmr"
check mmrexpand      jp 0 ./mmrexpand "$BUILD/democat/raster/IOCA0001" 1201A01 "$F/mmrexpand.pbm"
check svgview        jp 0 ./svgview --shot "$F/svgview.png"
check tabledemo      jp 0 ./tabledemo --shot "$F/tabledemo.png"
check emkdemo        jp 0 ./emkdemo --shot "$F/emkdemo.png"
check iocaview       eu 0 ./iocaview . 5501E1 9001 --png "$F/iocaview.png"
# A catalogue the figure search cannot read: its error, status 1.
check iocaview-no-catalogue jp 1 ./iocaview . 5501E1 9001 --png "$F/iocaview-jp.png"

# The benchmarks: each lists its cases; the data-file engine's also runs one
# (its shared files are closed from an exit handler).
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  check "$(basename "$b")" - 0 "$b" --benchmark_list_tests=true
done
if [ -x "$BUILD/bench/bench_qem_dbl" ]; then
  check bench_qem_dbl-run - 0 "$BUILD/bench/bench_qem_dbl" --benchmark_filter='^BM_EngineExactKey$' \
    --benchmark_min_time=0.05
fi

echo "$passed programs ended as expected, $failed did not"
[ "$failed" -eq 0 ]
