#!/usr/bin/env bash
# Publishes a generated book of 300 A4 pages (objects on every page) as HTML, ZIP and EXE
# through the publish command's own code, against floors measured in the same run: the
# pass floor (decode and encode every page on all cores) plus `cp -r`, `zip -0 -r`, and the
# player copied with the archive appended. A timer on the window's thread reports the
# longest stall of its event loop. Floors and outputs are measured in each of ROUNDS rounds;
# the figures are the medians, the stall the longest of all.
#   bench/publish.sh [PAGES [ROUNDS]]      (BUILD_DIR: the build folder, default build)
# Last line: pages N html Xs zip Ys exe Zs floor-html A floor-zip B ratio-html R1
#            ratio-zip R2 ratio-exe R3 longest-ui-stall Ms rounds K
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
DRIVER="$BUILD_DIR/bench/publish_run"
[ -x "$DRIVER" ] || { echo "missing $DRIVER: build first (BUILD_DIR=$BUILD_DIR scripts/build.sh)" >&2; exit 2; }
command -v zip >/dev/null || { echo "the floor needs zip (apt-get install zip)" >&2; exit 2; }
echo "cores: $(nproc)" >&2
QT_QPA_PLATFORM=offscreen "$DRIVER" "$BUILD_DIR/app" "${1:-300}" "${2:-3}" | tail -n 1
