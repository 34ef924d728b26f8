#!/usr/bin/env bash
# The full soak: the demo's gameplay scenes for SOAK_HOURS of game time (default 24, about 5.2
# million frames at 1/60 s), then the settings store under SOAK_KILLS kills (default 1000).
# Builds the tests (RelWithDebInfo) in SOAK_BUILD_DIR (default build) first.
#
#   SOAK_HOURS=24 SOAK_KILLS=1000 SOAK_STORE=file bash tools/soak.sh
#
# SOAK_STORE=file (the default here) keeps the game's settings in a temp file, so the store's
# half-second saves soak too; SOAK_STORE=memory keeps them in memory. docs/robustness.md has more.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${SOAK_BUILD_DIR:-build}"
hours="${SOAK_HOURS:-24}"
kills="${SOAK_KILLS:-1000}"
store="${SOAK_STORE:-file}"

bash tools/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j"$(nproc)" --target lantern_tests

echo "soak: ${hours} h of game time (store: $store)"
start=$(date +%s)
LANTERN_SOAK_HOURS="$hours" LANTERN_SOAK_STORE="$store" \
  "./$build/tests/lantern_tests" --gtest_filter='LongRunTest.*' --gtest_output="xml:$build/soak.xml"
echo "soak: game time done in $(( $(date +%s) - start )) s; resident memory (KiB):"
grep -o 'name="resident[A-Za-z]*" value="[0-9]*"' "$build/soak.xml" | sed 's/^/  /' || true

echo "soak: $kills kills of the settings store"
LANTERN_KILL_ITERATIONS="$kills" "./$build/tests/lantern_tests" --gtest_filter='StoreKillTest.*'
echo "soak: passed"
