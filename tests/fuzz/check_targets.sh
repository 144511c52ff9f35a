#!/usr/bin/env bash
# check_targets.sh LIST SOURCE_DIR
#
# LIST is a build's fuzz_targets.txt, the fuzz targets that scripts/fuzz.sh
# runs when it is given no names. Fails when a source of the tree defines the
# fuzzing entry point (LLVMFuzzerTestOneInput) and no target of LIST compiles
# it, naming the source: such a fuzzer, made without kaldor_add_fuzzer or
# under a condition that the build does not meet, would be left out of the
# run. Build trees (folders with a CMakeCache.txt) below SOURCE_DIR are not
# sources.
set -euo pipefail
LIST=$1
SOURCE_DIR=$(realpath "$2")

if [ ! -s "$LIST" ]; then
  echo "no fuzz targets in $LIST"
  exit 1
fi

in_build_tree() {
  local dir
  dir=$(dirname "$1")
  while [ "$dir" != "$SOURCE_DIR" ] && [ "$dir" != / ]; do
    [ ! -e "$dir/CMakeCache.txt" ] || return 0
    dir=$(dirname "$dir")
  done
  return 1
}

declare -A listed
while IFS= read -r file; do
  listed[$file]=1
done < <(awk -F '\t' '$1 == "source" { print $3 }' "$LIST" | xargs -r -d '\n' realpath -m --)
found=0
missing=()
while IFS= read -r file; do
  in_build_tree "$file" && continue
  found=$((found + 1))
  [ -n "${listed[$file]-}" ] || missing+=("${file#"$SOURCE_DIR"/}")
done < <(grep -rlE --include='*.cpp' --include='*.cc' --include='*.cxx' --include='*.c' --exclude-dir=.git \
           'LLVMFuzzerTestOneInput[[:space:]]*\(' "$SOURCE_DIR" | sort)

if [ "$found" -eq 0 ]; then
  echo "no source below $SOURCE_DIR defines LLVMFuzzerTestOneInput"
  exit 1
fi
targets=$(awk -F '\t' '$1 == "target" { print $2 }' "$LIST" | tr '\n' ' ')
echo "fuzz targets: $targets"
if [ ${#missing[@]} -gt 0 ]; then
  echo "fuzzers that no fuzz target compiles (add them with kaldor_add_fuzzer):"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "every one of the $found fuzzers of the tree is compiled by a target"
