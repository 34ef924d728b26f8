#!/usr/bin/env bash
# The README's two commands, in either order and repeated, run the whole suite: the demo command
# first (which once left the build folder without tests, so that the test command passed having
# run nothing), the test command twice, then the demo command twice and the test command again.
# Each run of the test command must run every test the test binary holds.
set -euo pipefail
cd "$(dirname "$0")/../.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT

suite_run() {
  bash tools/test.sh > "$log" 2>&1 || { tail -n 40 "$log"; echo "FAIL: the test command failed"; exit 1; }
  local ran listed registered
  ran=$(sed -nE 's/.*tests passed, 0 tests failed out of ([0-9]+).*/\1/p' "$log")
  listed=$(./build/tests/lantern_tests --gtest_list_tests | grep -c '^  ')
  # Every test ctest knows (the test binary's and the few that are not in it, such as the asset
  # fixtures' check) must have run, and the test binary's must all be among them.
  registered=$(ctest --test-dir build -N | sed -nE 's/^Total Tests: ([0-9]+)/\1/p')
  if [ -z "$ran" ] || [ "$ran" -eq 0 ] || [ "$ran" -ne "$registered" ] || [ "$ran" -lt "$listed" ]; then
    tail -n 20 "$log"
    echo "FAIL: the test command ran ${ran:-no} tests; ctest holds ${registered:-none}, the test binary $listed"
    exit 1
  fi
  echo "the test command ran all $ran tests"
}

demo_run() {
  bash tools/demo.sh > "$log" 2>&1 || { tail -n 40 "$log"; echo "FAIL: the demo command failed"; exit 1; }
  echo "the demo command played the demo"
}

demo_run
suite_run
suite_run
demo_run
demo_run
suite_run
