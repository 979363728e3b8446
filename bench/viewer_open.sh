#!/usr/bin/env bash
# Opens a generated book of 1000 pages (or PAGES) from disk in the programs' web engine:
# time to the first page, the median turn by key (its animation lasts 700 ms) with its
# longest frame (and that of facing pages in an upright book), the peak memory of the
# engine's processes, and what the page itself took at most (its process, which the programs
# stop past 2048 MB, and its script's heap, bounded at the engine's start). Then the player (an EXE book made from the built player) and Chromium
# read the same books in 1280 x 900 windows side by side: the longest frame over 11 warm
# facing-page turns (a turn in one, then a turn in the other) beside the idle frame, and,
# one program after the other, the memory of each program's
# processes, as the sum of resident sizes (RSS) and of proportional set sizes (PSS, shared
# pages divided among their sharers), after the first turn of the long book and after 100
# turns and jumps; each turn's frames and where PSS grew most go to the log.
#   bench/viewer_open.sh [PAGES [KEEP_FOLDER]]   (BUILD_DIR: the build folder, default build;
#   LOG: the log file, default a new temporary file named on standard error)
# Needs Debian's chromium beside what the build needs: scripts/install-deps.sh --bench.
# Judged: frame-ratio (player / Chromium longest frame) and player-pss-growth (after 100
# turns and jumps / after the first turn), beside chromium-pss-growth.
# Last line: pages <n> first-page <ms>ms turn-median <ms>ms peak-MB <MB> page-process-peak-MB <MB>
#            js-heap-MB <MB> frame-ratio <r> player-pss-growth <x> chromium-pss-growth <x>
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
DRIVER="$BUILD_DIR/bench/viewer_open"
[ -x "$DRIVER" ] || { echo "missing $DRIVER: build first (BUILD_DIR=$BUILD_DIR scripts/build.sh)" >&2; exit 2; }
command -v chromium >/dev/null || { echo "missing chromium: scripts/install-deps.sh --bench" >&2; exit 2; }
LOG=${LOG:-$(mktemp --tmpdir viewer_open.XXXXXX.log)}
echo "cores: $(nproc); log: $LOG" >&2
if [ -n "${DISPLAY:-}" ]; then "$DRIVER" "${1:-1000}" ${2:+"$2"} 2>"$LOG" | tail -n 4
else xvfb-run -a -s "-screen 0 3840x1024x24" "$DRIVER" "${1:-1000}" ${2:+"$2"} 2>"$LOG" | tail -n 4
fi
