#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# LANTERN_SANITIZE=ON builds into build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
dir=$(bash tools/configure.sh)
cmake --build "$dir" -j"$(nproc)"
./"$dir"/lantern check demo
# A build with no tests fails here rather than passing with nothing run. Under the sanitizers a
# test that fails runs again, up to three times in all: the leak checker's own tracer crashes now
# and then while it stops the GL driver's threads at a test's exit (a fault of the runtime, seen
# in 2 of 896 tests), and a real failure fails all three runs.
repeat=()
if [ "${LANTERN_SANITIZE:-OFF}" = "ON" ]; then repeat=(--repeat until-pass:3); fi
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$(nproc)" "${repeat[@]}"
