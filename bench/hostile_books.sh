#!/usr/bin/env bash
# Peak memory of the player on hostile and damaged books (a zip bomb of 3.2 GB, 200,000
# entries, an "ExeConfig.xml" of 768 MB and one of 1 MB, an entry deeper than the path
# limit, a damaged viewer), each run as its own process under the offscreen platform; and
# the time from the end request to the player's exit with a book of 20,000 sibling folders,
# beside rm -rf's time for the same tree (goal: within 10 x rm -rf); and for a book of
# 20,000 entries followed by 2,900 copies of its end record, the time until its unpacking
# is refused and the time from the end request (made while the player reads the book) to
# the player's exit.
#   bench/hostile_books.sh      (BUILD_DIR: the build folder, default build)
# Last two lines: the wide book's times, then
#   books <n> peak <largest MB>MB slowest <seconds until the window>s end-records refused
#   <seconds>s exit <seconds>s
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
DRIVER="$BUILD_DIR/bench/hostile_books"
PLAYER="$BUILD_DIR/app/Preview/Preview.exe"
for f in "$DRIVER" "$PLAYER"; do
  [ -x "$f" ] || { echo "missing $f: build first (BUILD_DIR=$BUILD_DIR scripts/build.sh)" >&2; exit 2; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
QT_QPA_PLATFORM=offscreen "$DRIVER" "$PLAYER" "$WORK" | tail -n 2
