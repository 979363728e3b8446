#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test leafcast. Safe to run again.
#   scripts/install-deps.sh [--bench]   (--bench: also what the benchmarks compare with)
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev libjpeg-dev nettle-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-image-formats-plugins libqt6svg6
  qt6-webengine-dev qt6-webengine-dev-tools qt6-declarative-dev
  qt6-multimedia-dev
  libgl-dev libxkbcommon-dev libxcb1-dev
  libzip-dev libmp3lame-dev libmpg123-dev libpoppler-qt6-dev
  shared-mime-info zip unzip
  pulseaudio
  poppler-utils
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev clang-format qpdf poppler-utils time
  xvfb xauth
  fonts-liberation fonts-dejavu-core
  firefox-esr python3
)
# bench/viewer_open.sh reads the same books in Chromium; the tests never need it.
if [ "${1:-}" = "--bench" ]; then PACKAGES+=(chromium); fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Node.js and npm fetch the viewer's library; Debian's, unless the machine has its own (a
# Node.js from elsewhere carries npm itself and conflicts with Debian's npm package).
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends nodejs npm
fi

# The viewer's page-turn library, exactly as viewer/package-lock.json pins it; the build
# bundles it into Presenter.js, so nothing is fetched when a book is read. Fetched again
# only when what is there is not the pinned version.
cd "$(dirname "$0")/../viewer"
if ! node -e '
  const lock = require("./package-lock.json").packages["node_modules/page-flip"];
  const have = require("./node_modules/page-flip/package.json");
  process.exit(lock && have.version === lock.version ? 0 : 1);' 2>/dev/null; then
  npm ci --ignore-scripts --no-audit --no-fund
fi
