#!/usr/bin/env bash
# Times the rendering pass of Preview and Publish on a book of 100 A4 pages with a few
# objects each, against the floor of one JPEG decode and one encode of every page at the
# same quality with the same library on all cores (and, for comparison, one page after
# the other). Floor and pass are timed back to back in each of ROUNDS rounds; the figures
# are the medians.
#   bench/render_pass.sh [PAGES [ROUNDS]]      (BUILD_DIR: the build folder, default build)
# Last line: pages <n> ours <seconds>s floor <seconds>s ratio <ours/floor> floor-one-core <seconds>s
#            cpu-ratio <processor time of the pass / of the floor> rounds <n>
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
DRIVER="$BUILD_DIR/bench/render_pass"
[ -x "$DRIVER" ] || { echo "missing $DRIVER: build first (BUILD_DIR=$BUILD_DIR scripts/build.sh)" >&2; exit 2; }
echo "cores: $(nproc)" >&2
QT_QPA_PLATFORM=offscreen "$DRIVER" "${1:-100}" "${2:-5}" | tail -n 1
