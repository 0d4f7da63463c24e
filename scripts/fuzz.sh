#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes them for SECONDS in all
# (default 60), shared evenly among the targets, each on a copy of its seed
# corpus fuzz/corpus/NAME plus the inputs of faults found before,
# fuzz/regressions/NAME. Exits non-zero when a target finds a fault; the
# input is left in build/fuzz/findings/.
#
#   scripts/fuzz.sh [--merge] [SECONDS] [NAME...]
#
# NAME limits the run to those targets (integer_text, table_ops, duel,
# rosterfile, rosterfile_round_trip, markup). --merge minimises what the run found
# together with the seeds (-merge=1) and makes that the new seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

merge=0
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
fi
seconds="${1:-60}"
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Largest input each target is given: the literal reading of the roster file
# is quadratic, so its differential target keeps to small files and the
# round-trip target takes the large ones.
max_len() {
  case "$1" in
    integer_text) echo 128 ;;
    duel) echo 512 ;;
    table_ops) echo 4096 ;;
    rosterfile) echo 2048 ;;
    rosterfile_round_trip) echo 65536 ;;
    markup) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

dictionary() {
  case "$1" in
    rosterfile | rosterfile_round_trip) echo "fuzz/rosterfile/roster_file.dict" ;;
    markup) echo "fuzz/markup/markup.dict" ;;
  esac
}

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for target in build/fuzz/fuzz/*_fuzzer; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    names+=("${name%_fuzzer}")
  done
fi
if [ ${#names[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
share=$((seconds / ${#names[@]}))
[ "$share" -ge 1 ] || share=1

findings="$PWD/build/fuzz/findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for name in "${names[@]}"; do
  target="build/fuzz/fuzz/${name}_fuzzer"
  corpus="fuzz/corpus/$name"
  regressions="fuzz/regressions/$name"
  mkdir -p "$work/$name"
  if [ -d "$corpus" ]; then cp -r "$corpus/." "$work/$name/"; fi
  options=(-max_total_time="$share" -max_len="$(max_len "$name")" -print_final_stats=1
           -artifact_prefix="$findings/$name-")
  dict=$(dictionary "$name")
  if [ -n "$dict" ]; then options+=(-dict="$dict"); fi
  seeds=("$work/$name")
  if [ -d "$regressions" ]; then seeds+=("$regressions"); fi
  echo "-- $name for ${share}s"
  "$target" "${options[@]}" "${seeds[@]}"

  if [ "$merge" -eq 1 ]; then
    minimised="$work/$name.minimised"
    mkdir -p "$minimised"
    "$target" -merge=1 -max_len="$(max_len "$name")" "$minimised" "$work/$name"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    cp "$minimised"/* "$corpus/"
    echo "-- $name: $(ls "$corpus" | wc -l) seeds in $corpus"
  fi
  rm -rf "$work/$name" "$work/$name.minimised"
done
