#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build-fuzz/ (every library instrumented)
# and runs each for IDIOM_FUZZ_SECONDS (30 by default) on its seed corpus: the hand-made seeds
# committed beside the target and the shipped content files it reads. New inputs the fuzzer finds
# are kept in build-fuzz/corpus/<target>/, crashes in build-fuzz/crashes/.
# A longer run:  IDIOM_FUZZ_SECONDS=300 scripts/fuzz.sh
# One target:    scripts/fuzz.sh json_reader_fuzz
# Needs clang and its libFuzzer runtime (Debian: clang, installed by scripts/deps.sh).
set -Eeuo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${IDIOM_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${IDIOM_FUZZ_SECONDS:-30}"
jobs="${IDIOM_JOBS:-$(nproc)}"

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed" >&2
  exit 2
fi

declare -A seeds=(
  [json_reader_fuzz]="$root/engine/json/fuzz_corpus"
  [settings_store_fuzz]="$root/engine/platform/fuzz_corpus"
  [crossword_parser_fuzz]="$root/content/crossword/section_1 $root/content/crossword/section_2"
  [level_data_fuzz]="$root/content/tilefind/pack_01 $root/content/tilefind/pack_02"
  [tilefind_content_fuzz]="$root/content/tilefind/glossary.tsv"
)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(json_reader_fuzz settings_store_fuzz crossword_parser_fuzz level_data_fuzz tilefind_content_fuzz)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIDIOM_FUZZ=ON \
  -DIDIOM_WITH_SDL=OFF -DIDIOM_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

mkdir -p "$build/crashes"
# The targets run side by side, so a CI run spends about `seconds` on all of them.
run_target() {
  local t="$1" exe corpus
  exe="$(find "$build" -type f -name "$t" -perm -u+x | head -n 1)"
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  local seed_dirs=()
  for s in ${seeds[$t]}; do
    if [ -d "$s" ]; then seed_dirs+=("$s"); else mkdir -p "$build/seeds/$t" && cp "$s" "$build/seeds/$t/"; fi
  done
  [ -d "$build/seeds/$t" ] && seed_dirs+=("$build/seeds/$t")
  "$exe" -max_total_time="$seconds" -artifact_prefix="$build/crashes/$t-" -print_final_stats=1 \
    "$corpus" "${seed_dirs[@]}" >"$build/$t.log" 2>&1
}
echo "=== fuzzing ${targets[*]}: ${seconds} s each, side by side"
pids=()
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "--- $t: $(grep -E "stat::number_of_executed_units" "$build/$t.log" | tail -n 1) $(grep -E "cov: " "$build/$t.log" | tail -n 1 | grep -oE "cov: [0-9]+")"
  else
    echo "--- $t: FAILED" >&2
    tail -n 40 "$build/$t.log" >&2
    failed=1
  fi
done
if (( failed )); then
  echo "=== fuzzing found a crash (inputs in $build/crashes/)" >&2
  exit 1
fi
echo "=== fuzzing done: no crash"
