#!/usr/bin/env bash
# Times a PDF import (page count by our own reader, connector, page renderer, as the editor
# runs them) against poppler's pdftoppm writing the same pages as JPEG at the same resolution
# and quality.
#   bench/import_vs_pdftoppm.sh PDF        (BUILD_DIR: the build folder, default build)
# Last line: pages <n> ours <seconds>s pdftoppm <seconds>s ratio <ours/pdftoppm>
set -euo pipefail
cd "$(dirname "$0")/.."
PDF=${1:?usage: bench/import_vs_pdftoppm.sh PDF}
BUILD_DIR=${BUILD_DIR:-build}
RENDERER="$BUILD_DIR/app/DOVAzUrodoDuvidivov.dat"
DRIVER="$BUILD_DIR/bench/import_run"
for f in "$RENDERER" "$DRIVER"; do
  [ -x "$f" ] || { echo "missing $f: build first (BUILD_DIR=$BUILD_DIR scripts/build.sh)" >&2; exit 2; }
done
command -v pdftoppm >/dev/null || { echo "pdftoppm missing: scripts/install-deps.sh" >&2; exit 2; }

# The editor's settings for the renderer.
RESOLUTION=125
QUALITY=100

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ours" "$work/pdftoppm"

now() { date +%s.%N; }

t0=$(now)
pages=$(QT_QPA_PLATFORM=offscreen "$DRIVER" "$PDF" "$work/ours" "$RENDERER")
t1=$(now)
pdftoppm -jpeg -jpegopt quality=$QUALITY -r $RESOLUTION -f 1 -l "$pages" "$PDF" "$work/pdftoppm/page"
t2=$(now)

written=$(find "$work/ours" -name '*.jpg' | wc -l)
theirs=$(find "$work/pdftoppm" -name '*.jpg' | wc -l)
if [ "$written" -ne "$pages" ] || [ "$theirs" -ne "$pages" ]; then
  echo "expected $pages pictures each, got ours $written, pdftoppm $theirs" >&2
  exit 1
fi
awk -v n="$pages" -v a="$t0" -v b="$t1" -v c="$t2" \
  'BEGIN { ours = b - a; theirs = c - b; printf "pages %d ours %.2fs pdftoppm %.2fs ratio %.2f\n", n, ours, theirs, ours / theirs }'
