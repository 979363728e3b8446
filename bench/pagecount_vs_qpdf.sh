#!/usr/bin/env bash
# Page counts and total time of our reader (bench/pdf_pagecount, from BUILD_DIR, default build)
# against `qpdf --show-npages`, with pdfinfo as a second opinion, over the files given.
# Usage: bench/pagecount_vs_qpdf.sh FILE...
#   With --large N, a file of at least N pages is first made with qpdf from the files given
#   (in a temporary folder) and added to the run.
# Last line: agree <same>/<files> ours <seconds>s qpdf <seconds>s ratio <ours/qpdf>
set -euo pipefail
large=0
if [ "${1:-}" = "--large" ]; then large=$2; shift 2; fi
[ $# -gt 0 ] || { echo "usage: $0 [--large PAGES] FILE..." >&2; exit 1; }
# File names are taken as given, from the caller's folder; the build folder from the repository.
args=()
for f in "$@"; do args+=("$(realpath -- "$f")"); done
set -- "${args[@]}"
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
TOOL="$BUILD_DIR/bench/pdf_pagecount"
[ -x "$TOOL" ] || { echo "build $TOOL first (scripts/build.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=("$@")
if [ "$large" -gt 0 ]; then
  # Repeat the inputs until the page count is reached, then merge them with qpdf.
  parts=()
  total=0
  while [ "$total" -lt "$large" ]; do
    for f in "$@"; do
      n=$(qpdf --show-npages "$f" 2>/dev/null || echo 0)
      [ "$n" -gt 0 ] || continue
      parts+=("$f")
      total=$((total + n))
    done
    [ ${#parts[@]} -gt 0 ] || { echo "no readable input for --large" >&2; exit 1; }
  done
  qpdf --empty --pages "${parts[@]}" -- "$work/large.pdf" 2>/dev/null || [ -s "$work/large.pdf" ]
  files+=("$work/large.pdf")
fi

now() { date +%s.%N; }
start=$(now)
"$TOOL" "${files[@]}" > "$work/ours.tsv"
ours=$(awk -v a="$(now)" -v b="$start" 'BEGIN { printf "%.6f", a - b }')

: > "$work/qpdf.txt"
start=$(now)
for f in "${files[@]}"; do
  qpdf --show-npages "$f" 2>/dev/null >> "$work/qpdf.txt" || echo "error" >> "$work/qpdf.txt"
done
theirs=$(awk -v a="$(now)" -v b="$start" 'BEGIN { printf "%.6f", a - b }')

same=0
i=0
printf 'ours\tqpdf\tpdfinfo\tload\tus\tfile\n'
while IFS=$'\t' read -r pages loaded micros path; do
  i=$((i + 1))
  q=$(sed -n "${i}p" "$work/qpdf.txt")
  p=$(pdfinfo "$path" 2>/dev/null | awk '/^Pages:/ {print $2}')
  [ "$pages" = "$q" ] && same=$((same + 1))
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$pages" "$q" "${p:-error}" "$loaded" "$micros" "$path"
done < "$work/ours.tsv"

ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
printf 'agree %d/%d ours %.3fs qpdf %.3fs ratio %s\n' "$same" "${#files[@]}" "$ours" "$theirs" "$ratio"
