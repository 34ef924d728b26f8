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
if [ "${LANTERN_SANITIZE:-OFF}" != "ON" ]; then
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$(nproc)"
  exit 0
fi
# Under the sanitizers, the tests that draw with the GL driver (or open a window) run without the
# leak checker: at their exit its tracer crashes while it stops the driver's threads (a fault of
# the runtime: "Tracer caught signal 11", in tests that pass), so it cannot check them. Every
# other test runs with it; all run under AddressSanitizer and UndefinedBehaviorSanitizer.
gl='^(AudioOutputTest|DemoSounds|FrameRenderer|GpuCaches|Inspector|LoadingScreen|MirrorRender|NineSlice|ReadmePictures|RichText|SceneLights|SceneRenderer|SceneShaders|Screenshot|SpriteBatch|SteadyFrame|StillCommand|TextLayoutTest|UiRendererTest|Window)\.'
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$(nproc)" -E "$gl"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$(nproc)" -R "$gl"
