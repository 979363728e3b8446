#!/usr/bin/env bash
# Opens a generated book of 1000 pages (or PAGES) from disk in the programs' web engine:
# time to the first page, the median turn by key (its animation lasts 700 ms) with its
# longest frame (and that of facing pages in an upright book, also in the player's own
# window), the peak memory of the engine's processes and their memory after the first turn
# and after 100 turns and jumps, and what the page itself took at most (its process, which
# the programs stop past 2048 MB, and its script's heap, bounded at the engine's start).
#   bench/viewer_open.sh [PAGES [KEEP_FOLDER]]   (BUILD_DIR: the build folder, default build)
# Last line: pages <n> first-page <ms>ms turn-median <ms>ms peak-MB <MB> page-process-peak-MB <MB> js-heap-MB <MB>
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
DRIVER="$BUILD_DIR/bench/viewer_open"
[ -x "$DRIVER" ] || { echo "missing $DRIVER: build first (BUILD_DIR=$BUILD_DIR scripts/build.sh)" >&2; exit 2; }
echo "cores: $(nproc)" >&2
run() { "$DRIVER" "$@" 2>/dev/null | tail -n 3; }
if [ -n "${DISPLAY:-}" ]; then run "${1:-1000}" ${2:+"$2"}
else xvfb-run -a -s "-screen 0 1280x1024x24" "$DRIVER" "${1:-1000}" ${2:+"$2"} 2>/dev/null | tail -n 3
fi
