#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test leafcast. Safe to run again.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-image-formats-plugins libqt6svg6
  qt6-webengine-dev qt6-webengine-dev-tools
  qt6-multimedia-dev
  libgl-dev libxkbcommon-dev
  libzip-dev libmp3lame-dev libmpg123-dev libpoppler-qt6-dev
  pulseaudio
  poppler-utils
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev qpdf poppler-utils time
  xvfb xauth
  fonts-liberation fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
