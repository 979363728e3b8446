#!/usr/bin/env bash
# Makes a PDF of PAGES pages (404 unless given) of real manual pages for the import benchmarks:
# the PDF manuals on this machine (/usr/share/doc, plain or gzip'ed), in the order of their
# paths, joined with qpdf until there are enough pages, then cut to PAGES. The same machine
# gives the same file.
#   bench/make_long_pdf.sh OUT [PAGES]
set -euo pipefail
OUT=${1:?usage: bench/make_long_pdf.sh OUT [PAGES]}
PAGES=${2:-404}
command -v qpdf >/dev/null || { echo "needs qpdf (scripts/install-deps.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
parts=()
total=0
n=0
while IFS= read -r -d '' f; do
  n=$((n + 1))
  case "$f" in
    *.gz) gunzip -c "$f" > "$work/$n.pdf" ;;
    *) cp "$f" "$work/$n.pdf" ;;
  esac
  if ! count=$(qpdf --show-npages "$work/$n.pdf" 2>/dev/null) || ! qpdf --check "$work/$n.pdf" >/dev/null 2>&1; then
    rm -f "$work/$n.pdf"
    continue
  fi
  parts+=("$work/$n.pdf")
  total=$((total + count))
  [ "$total" -ge "$PAGES" ] && break
done < <(find /usr/share/doc \( -name '*.pdf' -o -name '*.pdf.gz' \) -size +100k -print0 2>/dev/null | sort -z)
[ "$total" -ge "$PAGES" ] || { echo "the PDF manuals here hold $total pages, fewer than $PAGES" >&2; exit 1; }

qpdf --empty --pages "${parts[@]}" -- "$work/joined.pdf" >/dev/null 2>&1 || [ -s "$work/joined.pdf" ]
qpdf --empty --pages "$work/joined.pdf" "1-$PAGES" -- "$OUT" >/dev/null 2>&1 || [ -s "$OUT" ]
[ "$(qpdf --show-npages "$OUT")" -eq "$PAGES" ] || { echo "$OUT does not hold $PAGES pages" >&2; exit 1; }
