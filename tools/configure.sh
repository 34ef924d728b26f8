#!/usr/bin/env bash
# Configures the build folder that both README commands use, always the same way, so that
# running them in either order rebuilds nothing the other one built.
# LANTERN_SANITIZE=ON configures build-sanitize instead, with AddressSanitizer and
# UndefinedBehaviorSanitizer. Prints the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize="${LANTERN_SANITIZE:-OFF}"
dir=build
type=RelWithDebInfo
if [ "$sanitize" = "ON" ]; then dir=build-sanitize; type=Debug; fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DLANTERN_SANITIZE="$sanitize" -DLANTERN_TESTS=ON \
  -DLANTERN_WERROR=ON > /dev/null
echo "$dir"
