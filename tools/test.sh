#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# LANTERN_SANITIZE=ON builds into build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
dir=$(bash tools/configure.sh)
cmake --build "$dir" -j"$(nproc)"
./"$dir"/lantern check demo
# A build with no tests fails here rather than passing with nothing run.
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$(nproc)"
