#!/usr/bin/env bash
# Fails on an #include that goes against the layering written in docs/architecture.md:
# - a folder of engine/ includes only its own folder and the folders below it in the written order;
# - engine/ includes nothing of game/ or player/, and game/ nothing of player/;
# - game/ and player/ include no private header (an internal/ folder of the engine);
# - includes of our own headers are written from the source root ("engine/scene/World.h"), so the
#   rules above see every one of them.
# Usage: tools/check-includes.sh [ROOT] (the repository by default).
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

order=$(grep -A1 -F 'Engine folders, lowest first:' docs/architecture.md | tail -n 1)
if [ -z "$order" ]; then
  echo "check-includes: docs/architecture.md has no line after 'Engine folders, lowest first:'" >&2
  exit 1
fi

find engine game player -name '*.h' -o -name '*.cpp' | sort | xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v order="$order" '
    BEGIN {
      n = split(order, folders, /[[:space:]]+/)
      for (i = 1; i <= n; i++) rank[folders[i]] = i
      failures = 0
    }
    function fail(message) { print message; failures++ }
    {
      # file:line:#include "path"
      split($0, parts, ":")
      file = parts[1]; line = parts[2]
      match($0, /"[^"]+"/)
      path = substr($0, RSTART + 1, RLENGTH - 2)
      where = file ":" line ": "
      split(file, from, "/")
      split(path, to, "/")
      if (to[1] != "engine" && to[1] != "game" && to[1] != "player") {
        fail(where "\"" path "\" is not written from the source root")
        next
      }
      if (from[1] == "engine") {
        if (!(from[2] in rank)) { fail(where "engine/" from[2] "/ is not in the written order of folders"); next }
        if (to[1] != "engine") { fail(where "the engine includes " to[1] "/ (\"" path "\")"); next }
        if (!(to[2] in rank)) { fail(where "\"" path "\" is in no folder of the written order"); next }
        if (to[3] == "internal" && to[2] != from[2])
          fail(where "\"" path "\" is private to engine/" to[2] "/")
        else if (rank[to[2]] > rank[from[2]])
          fail(where "engine/" from[2] "/ includes engine/" to[2] "/, which is above it (\"" path "\")")
        next
      }
      if (from[1] == "game" && to[1] == "player") fail(where "the game includes the player (\"" path "\")")
      if (to[1] == "engine" && to[3] == "internal") fail(where "\"" path "\" is private to engine/" to[2] "/")
    }
    END {
      if (failures > 0) { printf "check-includes: %d include(s) against the layering\n", failures; exit 1 }
    }'
echo "check-includes: every include follows the layering"
