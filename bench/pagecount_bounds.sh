#!/usr/bin/env bash
# The reader's bounds as the editor meets them: bench/pdf_pagecount (from BUILD_DIR, default
# build), one process per file, over the hostile files of the reader's tests and every PDF
# under 10 MB found on this machine (/usr/share/doc, plain or gzip'ed, and the outside files of
# the build's tests). Goal: each under 256 MB peak memory and 2 s.
# Usage: bench/pagecount_bounds.sh [MORE_PDF...]
# Last line: files <N> max-peak-MB <MB> max-seconds <s> over-goal <count>
set -euo pipefail
extra=()
for f in "$@"; do extra+=("$(realpath -- "$f")"); done
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
TOOL="$BUILD_DIR/bench/pdf_pagecount"
MAKER="$BUILD_DIR/bench/make_hostile_pdfs"
for t in "$TOOL" "$MAKER"; do [ -x "$t" ] || { echo "build $t first (scripts/build.sh)" >&2; exit 1; }; done
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/hostile" "$work/found"
"$MAKER" "$work/hostile"
n=0
while IFS= read -r -d '' f; do
  n=$((n + 1))
  case "$f" in
    *.gz) gunzip -c "$f" > "$work/found/$n.pdf" ;;
    *) cp "$f" "$work/found/$n.pdf" ;;
  esac
done < <(find /usr/share/doc "$BUILD_DIR/outside-pdfs" \( -name '*.pdf' -o -name '*.pdf.gz' \) -size -10M -print0 2>/dev/null)

files=("$work"/hostile/*.pdf "$work"/found/*.pdf "${extra[@]}")
max_kb=0
max_s=0
over=0
count=0
printf 'pages\tload\tpeak-MB\tseconds\tfile\n'
for f in "${files[@]}"; do
  size=$(stat -c %s "$f")
  [ "$size" -lt $((10 * 1024 * 1024)) ] || continue
  count=$((count + 1))
  out=$(/usr/bin/time -f '%M %e' "$TOOL" "$f" 2>"$work/time" || true)
  read -r kb s < <(tail -n 1 "$work/time")
  pages=$(cut -f1 <<<"$out")
  loaded=$(cut -f2 <<<"$out")
  printf '%s\t%s\t%d\t%s\t%s\n' "${pages:-none}" "${loaded:-none}" $((kb / 1024)) "$s" "$(basename "$f")"
  [ "$kb" -gt "$max_kb" ] && max_kb=$kb
  max_s=$(awk -v a="$max_s" -v b="$s" 'BEGIN { print (b > a ? b : a) }')
  if [ "$kb" -ge $((256 * 1024)) ] || awk -v s="$s" 'BEGIN { exit !(s >= 2) }' || [ -z "$pages" ]; then
    over=$((over + 1))
  fi
done
printf 'files %d max-peak-MB %d max-seconds %.2f over-goal %d\n' "$count" $((max_kb / 1024)) "$max_s" "$over"
