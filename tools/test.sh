#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# LANTERN_SANITIZE=ON builds into build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
sanitize="${LANTERN_SANITIZE:-OFF}"
dir=build
type=RelWithDebInfo
if [ "$sanitize" = "ON" ]; then dir=build-sanitize; type=Debug; fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DLANTERN_SANITIZE="$sanitize" -DLANTERN_WERROR=ON > /dev/null
cmake --build "$dir" -j"$(nproc)"
./"$dir"/lantern check demo
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
