#!/usr/bin/env bash
# Fails on a source file that clang-format (the committed .clang-format) would change, naming it.
# Run `clang-format -i FILE` to fix one.
set -euo pipefail
cd "$(dirname "$0")/.."
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! git ls-files -z -- '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror 2> "$report"; then
  grep -E '^[^ ].*: error:' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  exit 1
fi
echo "check-format: every source file is formatted"
