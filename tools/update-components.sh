#!/usr/bin/env bash
# Writes docs/components.md from the component registrations (`lantern types --markdown`).
# Usage: tools/update-components.sh [BUILD_DIR]   (default build-h)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-h}"
"$root/$build/lantern" types --markdown >"$root/docs/components.md"
