#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60), one after the other.
# Each keeps its corpus in build/fuzz/corpus/NAME, seeded from assets/; a crash is written to
# build/fuzz/crashes/NAME/ and makes the script fail. More arguments go to every target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
build=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUNSTACK_FUZZ=ON -DBUNSTACK_WERROR=ON -DBUNSTACK_TESTS=OFF -DBUNSTACK_BENCH=OFF -DBUNSTACK_DESKTOP=OFF >/dev/null
cmake --build "$build" -j 4

failed=0
while IFS=: read -r name seeds; do
  [ -n "$name" ] || continue
  corpus="$build/corpus/$name"
  crashes="$build/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  find "$seeds" -maxdepth 1 -type f \( -name '*.json' -o -name '*.txt' \) -exec cp -n {} "$corpus/" \;
  echo "== $name: ${seconds}s"
  if ! "$build/fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$crashes/" -dict=fuzz/json.dict "$@" "$corpus" 2>"$build/$name.log"; then
    echo "$name found a crash: see $build/$name.log and $crashes/" >&2
    failed=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$name.log" || true
done <"$build/fuzz/targets.txt"
exit "$failed"
