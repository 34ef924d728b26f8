#!/usr/bin/env bash
# Installs what is missing, builds, and plays the demo headless twice on one settings store:
# the second run continues where the first left. Then the player's equipment in Scene 1, the
# combat in Scene 3, the controls (keys, a gamepad and touch) on the main menu and in Scene 2, and
# the settings, language and a rewarded ad, restored after a restart; the world events of Scene 4;
# and the whole demo in one sitting from the main menu to its end, continued after a restart.
# Each run ends with its summary line on standard error; a run that logs an error stops the
# script (--strict exits 3).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
build=$(LANTERN_SANITIZE=OFF bash tools/configure.sh)
cmake --build "$build" -j"$(nproc)" --target lantern
store=build/demo-store.db
rm -f "$store" "$store-wal" "$store-shm"
echo "== First run: a new game =="
./build/lantern run demo --script demo/scripts/walkthrough.txt --store "$store" --strict
echo "== Second run: continue =="
./build/lantern run demo --script demo/scripts/continue.txt --store "$store" --strict
echo "== The equipment: flashlight, batteries, crate =="
rm -f "$store" "$store-wal" "$store-shm"
./build/lantern run demo --script demo/scripts/equipment.txt --store "$store" --strict
echo "== Combat: the chaser, the slashes, the spike trap =="
rm -f "$store" "$store-wal" "$store-shm"
./build/lantern run demo --script demo/scripts/combat.txt --store "$store" --strict
echo "== Controls: keys, a gamepad and touch =="
rm -f "$store" "$store-wal" "$store-shm"
./build/lantern run demo --script demo/scripts/controls.txt --store "$store" --strict
echo "== Settings, language and a rewarded ad =="
rm -f "$store" "$store-wal" "$store-shm"
./build/lantern run demo --script demo/scripts/settings.txt --store "$store" --strict
echo "== Restarted: the choices restored =="
./build/lantern run demo --script demo/scripts/settings-restart.txt --store "$store" --strict
echo "== World events: quest, keypad, teleporters, day cycle =="
rm -f "$store" "$store-wal" "$store-shm"
./build/lantern run demo --script demo/scripts/events.txt --store "$store" --strict
echo "== The whole demo, from the main menu to the end =="
rm -f "$store" "$store-wal" "$store-shm"
./build/lantern run demo --script demo/scripts/story.txt --store "$store" --strict
echo "== Restarted: continued =="
./build/lantern run demo --script demo/scripts/story-continue.txt --store "$store" --strict
