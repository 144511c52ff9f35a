#!/usr/bin/env bash
# Writes a small installation medium for trying qeminstall by hand:
#   install/sample-medium.sh <program folder> <medium folder> [domestic|overseas]
# The program folder is the build's (build/root/kaldor/dovo). Start the
# installer in the medium folder with a drive table that points C: (and D:
# for an overseas package) at empty folders, for example
#   cd <medium> && KALDOR_DRIVES="C=/tmp/c;D=/tmp/d;E=<medium>/setup;EType=cdrom" ./qeminstall
set -euo pipefail
prog=${1:?program folder}
medium=${2:?medium folder}
kind=${3:-domestic}
folder=kaldor
pkg=0
if [ "$kind" = overseas ]; then folder=vedazuv3; pkg=1; fi

mkdir -p "$medium/qemsys/dovo" "$medium/qemsys/setfil" "$medium/setup"
cp "$prog/qeminstall" "$medium/"
cp "$prog"/install_0?.qm "$medium/" 2>/dev/null || true
cp "$prog/kmain" "$medium/qemsys/dovo/" 2>/dev/null || printf 'kmain\n' > "$medium/qemsys/dovo/kmain"
printf '[ENVSET]\nPkgKBN=%s\nSystemKBN=0\nSystemENV=0\nServerDrive=\n' "$pkg" > "$medium/qemsys/dovo/DOZIRO.INI"
printf 'dealer\n' > "$medium/qemsys/setfil/hanbai.dat"
# The help texts of the screens ("../help/" beside the program folder).
mkdir -p "$medium/qemsys/help"
help_lines=
for f in "$prog/../help"/*.txt; do
  [ -f "$f" ] || continue
  cp "$f" "$medium/qemsys/help/"
  help_lines+="U:$folder/help/$(basename "$f")"$'\n'
done
printf 'gcode' > "$medium/setup/GCODE.D"
printf 'ghinmei' > "$medium/setup/GHINMEI.D"
cat > "$medium/install.ini" <<INI
[DISK]
FREESPACE=1000000
[CHECK]
EXEFILE=$folder/dovo/kmain
INIFILE=$folder/dovo/DOZIRO.INI
[DIR]
$folder/dovo
$folder/temp
$folder/setfil
$folder/groupfil
$folder/help
[COPYFILE]
U:$folder/dovo/kmain
K:$folder/dovo/DOZIRO.INI
${help_lines}[HANBAI]
K:$folder/setfil/hanbai.dat
[ICON]
FILE=$folder/dovo/kmain
NAME=Kaldor
DIR=$folder/dovo
GROUP=Kaldor
[GRPSETUP]
NEWVER=GCODE.D,GHINMEI.D
INI
echo "medium written to $medium"
