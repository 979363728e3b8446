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

# The viewer's page-turn library and its bundler, exactly as viewer/package-lock.json pins
# them; the build bundles the library into Presenter.js, so nothing is fetched when a book
# is read. The bundler, esbuild, brings its program for this machine as an optional package
# of its own, which "npm ci" picks. Fetched again when a package is missing or not the
# pinned version, or when the bundler does not run here.
cd "$(dirname "$0")/../viewer"
pinned_packages_there() {
  node -e '
    const packages = require("./package-lock.json").packages;
    for (const [path, pinned] of Object.entries(packages)) {
      if (path && !pinned.optional && require("./" + path + "/package.json").version !== pinned.version)
        process.exit(1);
    }' 2>/dev/null &&
    [ "$(node node_modules/esbuild/bin/esbuild --version 2>/dev/null)" = \
      "$(node -p 'require("./package-lock.json").packages["node_modules/esbuild"].version')" ]
}
if ! pinned_packages_there; then
  npm ci --ignore-scripts --include=dev --no-audit --no-fund
fi
