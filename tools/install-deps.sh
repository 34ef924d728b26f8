#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, skipping the work when all are present.
set -euo pipefail
packages=(cmake g++ make pkg-config libglm-dev nlohmann-json3-dev libsqlite3-dev libfmt-dev libcli11-dev libbullet-dev librecast-dev
          googletest libgtest-dev libgmock-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core fontconfig libstb-dev xvfb xauth
          libassimp-dev libegl-dev libgles-dev libgl1-mesa-dri libimgui-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
