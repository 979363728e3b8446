#!/usr/bin/env bash
# Times a PDF import into the editor's main window, as Import PDF runs it (page count by our
# own reader, connector, page renderer, then every page and its thumbnail into the page list
# and page 1 shown), against poppler's pdftoppm writing the same pages as JPEG at the same
# resolution and quality, and reports the longest time the window kept the user waiting
# meanwhile (bench/import_window_run.cpp says how it is watched). Without a PDF it imports
# one of 404 pages that bench/make_long_pdf.sh makes from this machine's PDF manuals.
#   bench/import_vs_pdftoppm.sh [PDF]        (BUILD_DIR: the build folder, default build)
# Runs on the display's X server, or on one of its own (xvfb-run) when there is none.
# Last line: pages <n> ours <seconds>s pdftoppm <seconds>s ratio <ours/pdftoppm> longest-ui-stall <seconds>s
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
DRIVER="$BUILD_DIR/bench/import_window_run"
[ -x "$DRIVER" ] || { echo "missing $DRIVER: build first (BUILD_DIR=$BUILD_DIR scripts/build.sh)" >&2; exit 2; }
command -v pdftoppm >/dev/null || { echo "pdftoppm missing: scripts/install-deps.sh" >&2; exit 2; }

# The editor's settings for the renderer.
RESOLUTION=125
QUALITY=100

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pdftoppm"
PDF=${1:-}
if [ -z "$PDF" ]; then
  PDF="$work/long.pdf"
  bench/make_long_pdf.sh "$PDF" 404
fi

now() { date +%s.%N; }

run=("$DRIVER" "$BUILD_DIR/app" "$PDF")
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "needs an X server: xvfb-run (scripts/install-deps.sh)" >&2; exit 2; }
  run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
fi
# Only the driver's own line; the renderer's complaints about the file stay on the terminal.
ours=$(QT_QPA_PLATFORM=xcb "${run[@]}" 2>"$work/driver.log" | tail -n 1) || { cat "$work/driver.log" >&2; exit 1; }
grep '^told:' "$work/driver.log" >&2 || true
read -r _ pages _ seconds _ stall <<<"$ours"

t1=$(now)
pdftoppm -jpeg -jpegopt quality=$QUALITY -r $RESOLUTION -f 1 -l "$pages" "$PDF" "$work/pdftoppm/page"
t2=$(now)

theirs=$(find "$work/pdftoppm" -name '*.jpg' | wc -l)
if [ "$theirs" -ne "$pages" ]; then
  echo "expected $pages pictures from pdftoppm, got $theirs" >&2
  exit 1
fi
awk -v n="$pages" -v ours="$seconds" -v b="$t1" -v c="$t2" -v stall="$stall" \
  'BEGIN { theirs = c - b; printf "pages %d ours %.2fs pdftoppm %.2fs ratio %.2f longest-ui-stall %.3fs\n", n, ours, theirs, ours / theirs, stall }'
