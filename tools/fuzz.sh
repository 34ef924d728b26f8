#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) into
# build-fuzz and runs each one for a bounded time. Exits non-zero on any finding: a crash, a
# sanitizer report, a leak, an input slower than FUZZ_TIMEOUT seconds or one past the memory limit.
#
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_TARGETS   targets to run (default "scene manifest script language asset")
#   FUZZ_JOBS      parallel fuzzing processes per target (default 1; libFuzzer -fork)
#   FUZZ_TIMEOUT   seconds one input may take (default 25)
#   FUZZ_BUILD_DIR build folder (default build-fuzz); FUZZ_SOURCE_DIR source folder (default the repo)
#
# Findings are written to build-fuzz/findings/<target>/; save each under
# tests/fuzz-regressions/<target>/ so that the normal test suite replays it. New corpus entries
# accumulate in build-fuzz/corpus/<target>/ from run to run. docs/robustness.md has more.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds="${FUZZ_SECONDS:-60}"
targets="${FUZZ_TARGETS:-scene manifest script language asset}"
jobs="${FUZZ_JOBS:-1}"
timeout="${FUZZ_TIMEOUT:-25}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"
source="${FUZZ_SOURCE_DIR:-.}"
cxx="${FUZZ_CXX:-clang++}"

bash tools/install-deps.sh
if ! command -v "$cxx" > /dev/null; then
  echo "fuzz: $cxx not found; the fuzz build needs the Debian packages clang and libclang-rt-14-dev" >&2
  exit 1
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe/p.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2> "$probe/err"; then
  cat "$probe/err" >&2
  echo "fuzz: $cxx cannot link libFuzzer; install the Debian package libclang-rt-14-dev" >&2
  exit 1
fi

cmake -S "$source" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLANTERN_FUZZ=ON -DLANTERN_SANITIZE=ON -DLANTERN_TESTS=OFF > /dev/null
targetNames=()
for t in $targets; do targetNames+=("fuzz_$t"); done
cmake --build "$build" -j"$(nproc)" --target "${targetNames[@]}"

# Seeds that are not committed: the demo's own files, and a 1 MB line for each input kind.
big=$(head -c 1048576 /dev/zero | tr '\0' 'x')
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{scene,manifest,script,language,asset}
cp demo/scenes/*.json "$seeds/scene/"
cp demo/project.json "$seeds/manifest/"
cp demo/scripts/*.txt "$seeds/script/"
if compgen -G "demo/resources/Languages/*" > /dev/null; then cp demo/resources/Languages/* "$seeds/language/"; fi
printf '{"objects": [{"name": "%s"}]}\n' "$big" > "$seeds/scene/one-megabyte-line.json"
printf '{"name": "%s", "scenes": ["Main Menu"]}\n' "$big" > "$seeds/manifest/one-megabyte-line.json"
printf 'at 1 log %s\n' "$big" > "$seeds/script/one-megabyte-line.txt"
printf 'TITLE=%s\r\n' "$big" > "$seeds/language/one-megabyte-line.txt"
# The asset fixtures: images, models and sounds, whole and broken.
find tests/fixtures/assets tests/fixtures/sounds -type f -exec cp {} "$seeds/asset/" \;

failed=()
for t in $targets; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  log="$build/fuzz-$t.log"
  echo "fuzz: $t for ${seconds}s (log: $log)"
  # -max_len fits the 1 MB line; -len_control keeps most mutations small anyway.
  args=(-max_total_time="$seconds" -max_len=1100000 -timeout="$timeout" -rss_limit_mb=2560
        -dict="$root/fuzz/$t.dict" -artifact_prefix="$findings/" -print_final_stats=1)
  if [ "$jobs" -gt 1 ]; then args+=(-fork="$jobs"); fi
  if "$build/fuzz/fuzz_$t" "${args[@]}" "$corpus" "$root/fuzz/seeds/$t" "$seeds/$t" > "$log" 2>&1; then
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$log" | sed 's/^/  /' || true
    # Fork mode prints no final stats: its last status line has the totals (runs, coverage, corpus, speed).
    if [ "$jobs" -gt 1 ]; then grep -E '^#[0-9]+: cov:' "$log" | tail -1 | sed 's/^/  /' || true; fi
  else
    failed+=("$t")
    echo "fuzz: $t found a problem:" >&2
    grep -E -A12 'ERROR|SUMMARY|Test unit written' "$log" | head -60 >&2 || tail -40 "$log" >&2
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in: ${failed[*]} (inputs under $build/findings/; save them in tests/fuzz-regressions/<target>/)" >&2
  exit 1
fi
echo "fuzz: no findings"
