#!/usr/bin/env bash
# Builds the benchmarks in Release, runs them all and prints the table of docs/performance.md.
#   LANTERN_BENCH_BUILD        the build folder (default build-bench/ in the repo)
#   LANTERN_BENCH_REPETITIONS  repetitions per benchmark (default 5; the median is reported)
#   LANTERN_BENCH_FILTER       regex of benchmarks to run (default: all)
#   LANTERN_BENCH_DIR          where the settings files go (default: the build folder, on disk)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LANTERN_BENCH_BUILD:-$root/build-bench}
results=$build/bench-results
reps=${LANTERN_BENCH_REPETITIONS:-5}
filter=${LANTERN_BENCH_FILTER:-.}
export LANTERN_BENCH_DIR=${LANTERN_BENCH_DIR:-$build/bench-data}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLANTERN_BENCH=ON -DLANTERN_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench >/dev/null
mkdir -p "$results" "$LANTERN_BENCH_DIR"
rm -f "$results"/*.json
for name in frame_tick idle_objects scheduler tags settings headless unload raycast physics navigation language script assets render renderer; do
  echo "running bench_$name" >&2
  # Random interleaving spreads each pair's repetitions over the same stretch of the run, so
  # that load from elsewhere on the machine hits both sides alike.
  "$build/bench/bench_$name" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$name.json" --benchmark_out_format=json >/dev/null
done
rm -rf "$LANTERN_BENCH_DIR"
python3 "$root/bench/report.py" --build "$build" "$results"
