#!/usr/bin/env bash
# Page counts of large merged files (10,000-30,000 pages, 100-250 MB), made with qpdf from the
# PDF manuals on this machine (/usr/share/doc, plain or gzip'ed, and the outside files of the
# build's tests), each with and without object streams. One process per file and tool:
# bench/pdf_pagecount (from BUILD_DIR, default build), `qpdf --show-npages` and pdfinfo; the
# shortest of RUNS runs (default 3) counts.
# Usage: bench/pagecount_large.sh
# Last line: files N ours Xs qpdf Ys pdfinfo Zs ratio-qpdf R1 ratio-pdfinfo R2 peak-MB ours A qpdf B
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
TOOL="$BUILD_DIR/bench/pdf_pagecount"
[ -x "$TOOL" ] || { echo "build $TOOL first (scripts/build.sh)" >&2; exit 1; }
for t in qpdf pdfinfo /usr/bin/time; do command -v "$t" >/dev/null || { echo "needs $t" >&2; exit 1; }; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src" "$work/copies"
n=0
while IFS= read -r -d '' f; do
  n=$((n + 1))
  case "$f" in
    *.gz) gunzip -c "$f" > "$work/src/$n.pdf" ;;
    *) cp "$f" "$work/src/$n.pdf" ;;
  esac
  qpdf --check "$work/src/$n.pdf" >/dev/null 2>&1 || rm -f "$work/src/$n.pdf"
done < <(find /usr/share/doc "$BUILD_DIR/outside-pdfs" \( -name '*.pdf' -o -name '*.pdf.gz' \) -size +100k -print0 2>/dev/null)
# The two manuals closest to 11 KB a page, so that 10,000-30,000 pages make 100-250 MB.
declare -A pagesOf sizeOf
sources=()
while read -r _ f; do sources+=("$f"); done < <(
  for f in "$work"/src/*.pdf; do
    [ -e "$f" ] || continue
    per=$(($(stat -c %s "$f") / $(qpdf --show-npages "$f")))
    echo "$(((per - 11000) * (per - 11000))) $f"
  done | sort -n | head -n 2)
[ ${#sources[@]} -gt 0 ] || { echo "no PDF manuals found" >&2; exit 1; }
for f in "${sources[@]}"; do pagesOf[$f]=$(qpdf --show-npages "$f"); sizeOf[$f]=$(stat -c %s "$f"); done

# One merged file of at least PAGES pages and BYTES bytes, without object streams, and a copy
# with them. Every input is a file of its own name, so qpdf copies its objects instead of
# sharing them between repeats.
merge() {
  local base=$1 pages=$2 bytes=$3 total=0 size=0 k=0 parts=()
  while [ "$total" -lt "$pages" ] || [ "$size" -lt "$bytes" ]; do
    for f in "${sources[@]}"; do
      k=$((k + 1))
      ln -f "$f" "$work/copies/$k.pdf" 2>/dev/null || cp "$f" "$work/copies/$k.pdf"
      parts+=("$work/copies/$k.pdf")
      total=$((total + pagesOf[$f]))
      size=$((size + sizeOf[$f]))
    done
  done
  qpdf --empty --object-streams=disable --pages "${parts[@]}" -- "$work/$base-plain.pdf" >/dev/null 2>&1 ||
    [ -s "$work/$base-plain.pdf" ]
  qpdf --object-streams=generate "$work/$base-plain.pdf" "$work/$base-objstm.pdf" >/dev/null 2>&1 ||
    [ -s "$work/$base-objstm.pdf" ]
  rm -f "$work"/copies/*.pdf
  files+=("$work/$base-plain.pdf" "$work/$base-objstm.pdf")
}
files=()
merge a 10000 $((110 * 1024 * 1024))
merge b 20000 $((200 * 1024 * 1024))

# Each tool in its own process per file, three times (the page cache is warm for all alike);
# the shortest time and the largest peak count.
RUNS=${RUNS:-3}
run() { # tool-name file -> "<seconds> <peak-kb> <pages>"
  local out best="" peak=0 s kb
  for _ in $(seq "$RUNS"); do
    case $1 in
      ours) out=$(/usr/bin/time -f '%e %M' -o "$work/t" "$TOOL" "$2" | cut -f1) ;;
      qpdf) out=$(/usr/bin/time -f '%e %M' -o "$work/t" qpdf --show-npages "$2") ;;
      pdfinfo) out=$(/usr/bin/time -f '%e %M' -o "$work/t" pdfinfo "$2" | awk '/^Pages:/ {print $2}') ;;
    esac
    read -r s kb < <(tail -n 1 "$work/t")
    best=$(awk -v a="$best" -v b="$s" 'BEGIN { print (a == "" || b < a ? b : a) }')
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  echo "$best $peak ${out:-none}"
}
declare -A secs=([ours]=0 [qpdf]=0 [pdfinfo]=0) peak=([ours]=0 [qpdf]=0 [pdfinfo]=0)
printf 'MB\tours\tqpdf\tpdfinfo\tours-s\tqpdf-s\tpdfinfo-s\tours-MB\tqpdf-MB\tfile\n'
for f in "${files[@]}"; do
  cat "$f" > /dev/null
  line=$(printf '%d' $(($(stat -c %s "$f") / 1048576)))
  counts=() times=() mems=()
  for tool in ours qpdf pdfinfo; do
    read -r s kb pages < <(run "$tool" "$f")
    secs[$tool]=$(awk -v a="${secs[$tool]}" -v b="$s" 'BEGIN { print a + b }')
    [ "$kb" -gt "${peak[$tool]}" ] && peak[$tool]=$kb
    counts+=("$pages") times+=("$s") mems+=($((kb / 1024)))
  done
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$line" "${counts[@]}" "${times[@]}" "${mems[0]}" "${mems[1]}" \
    "$(basename "$f")"
done
awk -v n="${#files[@]}" -v o="${secs[ours]}" -v q="${secs[qpdf]}" -v p="${secs[pdfinfo]}" \
  -v om="${peak[ours]}" -v qm="${peak[qpdf]}" 'BEGIN {
  printf "files %d ours %.2fs qpdf %.2fs pdfinfo %.2fs ratio-qpdf %.2f ratio-pdfinfo %.2f peak-MB ours %d qpdf %d\n",
    n, o, q, p, (q > 0 ? o / q : 0), (p > 0 ? o / p : 0), om / 1024, qm / 1024 }'
