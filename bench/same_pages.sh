#!/usr/bin/env bash
# The same printed pages from two builds, dot for dot, and every sampled
# symbol reading as its label's count.
#
#   taskset -c 4 bash bench/same_pages.sh BEFORE/bench AFTER/bench [WORK]
#
# BEFORE/bench and AFTER/bench are two Release builds' bench folders (with
# bench_print_run built); WORK (default /tmp/same_pages) keeps the printed
# files, the page lists and the pictures. Each build prints, through its
# bench_print_run with TAV_BENCH_KEEP: the counting label, 1,000 labels, to
# PDF, CUPS raster and PNG files, and the shipping label on the Letter page
# (100 pages) to the PDF queue and to the office queue (whose file is PDF
# too; each file is read as what it holds). Then, page by page:
#   - raster: every page's header and rows as stored, read with libcups'
#     raster reader;
#   - PDF: every page drawn by pdftoppm in grey at the resolution of the
#     file's pictures, dot for dot;
#   - PNG: every file's pixels (read by libpng);
# and on every 50th label (1, 51, ..., 951, 1000) of each output, and pages
# 1, 50 and 100 of the Letter files, zxing-cpp must read exactly the Code 128
# and the QR Code that label's count gives (worked out here). Pages that
# differ are drawn in WORK/differ (red: the dots that differ); the first page
# of each output is kept as before/after PNGs in WORK/look. Prints a summary;
# exit status 0 only when every page is the same and every symbol reads.
# Needs poppler-utils, netpbm, clang++ (or c++), libzxing-dev,
# libcups2-dev and libpng-dev. SAME_PAGES_REUSE=1 compares the files
# printed by an earlier run in WORK instead of printing again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { sed -n '2,12p' "$0"; exit 2; }
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
work=${3:-/tmp/same_pages}
mkdir -p "$work"
work=$(cd "$work" && pwd)
reader=$work/page_reader
cxx=$(command -v clang++ || command -v c++)
# shellcheck disable=SC2046  # the flags are words
"$cxx" -std=c++20 -O2 -o "$reader" "$here/same_pages/page_reader.cpp" \
  $(pkg-config --cflags --libs zxing libpng) $(cups-config --libs)

failures=0
fail() { echo "DIFFERS: $*"; failures=$((failures + 1)); }

# --- printing -------------------------------------------------------------
print_with() {  # side bench-folder
  local side=$1 bench=$2
  if [ "${SAME_PAGES_REUSE:-0}" = 1 ] && [ -f "$work/$side/printed" ]; then return; fi
  rm -rf "${work:?}/$side"
  mkdir -p "$work/$side"
  echo "== printing with $side ($bench), $(uptime)"
  (cd "$bench" &&
    TAV_BENCH_KEEP=$work/$side/counting ./bench_print_run \
      --benchmark_filter='BM_PrintCountingLabels/output:[012]/labels:1000/' &&
    TAV_BENCH_KEEP=$work/$side/letter ./bench_print_run \
      --benchmark_filter='BM_PrintShippingLabels/output:[34]/') | tee "$work/$side/print.txt" | grep '^BM_'
  for f in counting/labels.pdf counting/labels.ras counting/label_1000.png letter/labels.pdf letter/labels.ras; do
    [ -s "$work/$side/$f" ] || { echo "$side printed no $f"; exit 1; }
  done
  touch "$work/$side/printed"
}
print_with before "$before"
print_with after "$after"

rm -rf "$work/differ" "$work/look" "$work/tmp"
mkdir -p "$work/differ" "$work/look" "$work/tmp"
tmp=$work/tmp

# A page's picture for a side as netpbm: kind (pdf, ras, png), file, page.
page_picture() {  # side kind file page out-prefix -> prints the file written
  local side=$1 kind=$2 file=$3 page=$4 out=$5
  case $kind in
    pdf)
      pdftoppm -r "$(pdf_dpi "$work/$side/$file")" -gray -f "$page" -l "$page" -singlefile \
        "$work/$side/$file" "$out"
      echo "$out.pgm" ;;
    ras)
      mkdir -p "$out.d"
      "$reader" raster "$work/$side/$file" "$out.d" "$page" > /dev/null
      mv "$out.d/page-$(printf %06d "$page").pgm" "$out.pgm"
      rmdir "$out.d"
      echo "$out.pgm" ;;
    png)
      cp "$work/$side/$(dirname "$file")/label_$page.png" "$out.png"
      echo "$out.png" ;;
  esac
}

# The resolution of a PDF's pictures (pdfimages reads the first page's).
pdf_dpi() {
  local dpi
  dpi=$(pdfimages -list -f 1 -l 1 "$1" | awk 'NR == 3 { print $13 }')
  [ -n "$dpi" ] || { echo "no picture on the first page of $1" >&2; exit 1; }
  echo "$dpi"
}

as_png() {  # picture png
  case $1 in
    *.png) cp "$1" "$2" ;;
    *) pnmtopng "$1" > "$2" ;;
  esac
}

# Draws page `page` of both sides and where they differ.
show_difference() {  # kind file page name
  local kind=$1 file=$2 page=$3 name=$4
  local a b
  a=$(page_picture before "$kind" "$file" "$page" "$tmp/b")
  b=$(page_picture after "$kind" "$file" "$page" "$tmp/a")
  as_png "$a" "$work/differ/$name-$page-before.png"
  as_png "$b" "$work/differ/$name-$page-after.png"
  echo "   page $page: $("$reader" diff "$a" "$b" "$tmp/d.ppm" || true)"
  [ -f "$tmp/d.ppm" ] && pnmtopng "$tmp/d.ppm" > "$work/differ/$name-$page-where.png"
  rm -f "$a" "$b" "$tmp/d.ppm"
}

# What a printed file holds, by its first bytes: ras (CUPS raster) or pdf;
# both sides must hold the same.
kind_of() {  # file
  local k=() side
  for side in before after; do
    case $(head -c 4 "$work/$side/$1") in
      RaS2 | 2SaR | RaS3 | 3SaR) k+=(ras) ;;
      %PDF) k+=(pdf) ;;
      *) k+=(unknown) ;;
    esac
  done
  if [ "${k[0]}" = "${k[1]}" ]; then echo "${k[0]}"; else echo "${k[0]} before, ${k[1]} after"; fi
}

# Compares two lists of "page what" lines; names the pages that differ.
compare_lists() {  # name kind file
  local name=$1 kind=$2 file=$3
  local nb na
  nb=$(wc -l < "$tmp/$name.before")
  na=$(wc -l < "$tmp/$name.after")
  if [ "$nb" -ne "$na" ]; then fail "$name: $nb pages before, $na after"; fi
  if [ "$nb" -eq 0 ]; then fail "$name: no pages"; return; fi
  local differing
  differing=$(paste -d'|' "$tmp/$name.before" "$tmp/$name.after" | awk -F'|' '$1 != $2 { split($1, p, " "); print p[1] }')
  if [ -z "$differing" ]; then
    echo "same: $name, $nb pages ($(date -u +%T))"
    return
  fi
  fail "$name: $(echo "$differing" | wc -l) of $nb pages differ (first: $(echo "$differing" | head -5 | tr '\n' ' '))"
  for p in $(echo "$differing" | head -3); do show_difference "$kind" "$file" "$p" "$name"; done
}

# Every page of a raster file: header and rows as stored.
raster_pages() {  # name file
  local name=$1 file=$2
  for side in before after; do
    "$reader" raster "$work/$side/$file" > "$tmp/$name.$side" || fail "$name: $side's file read no page"
  done
  compare_lists "$name" ras "$file"
}

# Every page of a PDF drawn in grey at its pictures' resolution, a chunk of
# pages at a time (a Letter page at 600 dpi is 34 MB of grey).
pdf_pages() {  # name file chunk
  local name=$1 file=$2 chunk=$3
  for side in before after; do
    local f=$work/$side/$file dpi pages
    dpi=$(pdf_dpi "$f")
    pages=$(pdfinfo "$f" | awk '/^Pages:/ { print $2 }')
    : > "$tmp/$name.$side"
    for ((first = 1; first <= pages; first += chunk)); do
      local last=$((first + chunk - 1 < pages ? first + chunk - 1 : pages))
      pdftoppm -r "$dpi" -gray -f "$first" -l "$last" "$f" "$tmp/pdf"
      # pdftoppm names pages pdf-N with N padded to the page count's width.
      for g in "$tmp"/pdf-*.pgm; do
        local n=${g##*/pdf-}
        n=$((10#${n%.pgm}))
        echo "$n $dpi dpi $("$reader" pictures "$g" | cut -d' ' -f2-)"
      done | sort -n >> "$tmp/$name.$side"
      rm -f "$tmp"/pdf-*.pgm
    done
  done
  compare_lists "$name" pdf "$file"
}

# Every PNG file's pixels, label_1.png on.
png_pages() {  # name folder
  local name=$1 folder=$2
  for side in before after; do
    local n=0 files=()
    while [ -f "$work/$side/$folder/label_$((n + 1)).png" ]; do
      n=$((n + 1))
      files+=("$work/$side/$folder/label_$n.png")
    done
    "$reader" pictures "${files[@]}" | awk '{ print NR, $2, $3 }' > "$tmp/$name.$side"
  done
  compare_lists "$name" png "$folder/labels.png"
}

echo "== comparing pages, $(uptime)"
raster_pages "counting raster" counting/labels.ras
pdf_pages "counting PDF" counting/labels.pdf 100
png_pages "counting PNG" counting
pdf_pages "Letter PDF queue" letter/labels.pdf 5
letter_office=$(kind_of letter/labels.ras)
case $letter_office in
  ras) raster_pages "Letter office queue" letter/labels.ras ;;
  pdf) pdf_pages "Letter office queue" letter/labels.ras 5 ;;
  *) fail "Letter office queue: the file holds $letter_office" ;;
esac

# --- the symbols ----------------------------------------------------------
# The counting label's fields count up from 1, one a label: the Code 128 is
# "SN-" and the label's number in 17 digits, the QR Code "TAV-" and it in 56.
counting_symbols() {
  printf 'Code128\tSN-%017d\nQRCode\tTAV-%056d\n' "$1" "$1"
}
# The shipping label's are fixed: a GS1-128 of (01)12345678901231 (10)LOT7
# and a QR Code of the tracking number.
shipping_symbols() {
  printf 'Code128\t011234567890123110LOT7\nQRCode\tTRK 1Z4A7-0093-5521\n'
}

decode_sample() {  # name kind file expected-function pages...
  local name=$1 kind=$2 file=$3 expect=$4
  shift 4
  local read=0
  for side in before after; do
    for page in "$@"; do
      local pic
      pic=$(page_picture "$side" "$kind" "$file" "$page" "$tmp/s")
      "$reader" decode "$pic" > "$tmp/got" || echo "(the reader failed)" >> "$tmp/got"
      "$expect" "$page" > "$tmp/want"
      if cmp -s "$tmp/got" "$tmp/want"; then
        read=$((read + 1))
      else
        fail "$name, $side, label $page reads: $(tr '\t\n' ': ' < "$tmp/got") (wanted: $(tr '\t\n' ': ' < "$tmp/want"))"
        cp "$pic" "$work/differ/unread-$side-${name// /-}-$page.${pic##*.}"
      fi
      if [ "$page" = "$1" ]; then as_png "$pic" "$work/look/${name// /-}-$page-$side.png"; fi
      rm -f "$pic"
    done
  done
  echo "read: $name, pages $* before and after: $read of $((2 * $#)) pages with both symbols as expected"
}

echo "== reading symbols, $(uptime)"
sample=$(seq 1 50 951; echo 1000)
# shellcheck disable=SC2086
{
  decode_sample "counting raster" ras counting/labels.ras counting_symbols $sample
  decode_sample "counting PDF" pdf counting/labels.pdf counting_symbols $sample
  decode_sample "counting PNG" png counting/labels.png counting_symbols $sample
  decode_sample "Letter PDF queue" pdf letter/labels.pdf shipping_symbols 1 50 100
  case $letter_office in
    ras | pdf) decode_sample "Letter office queue" "$letter_office" letter/labels.ras shipping_symbols 1 50 100 ;;
  esac
}
rm -rf "$tmp"
echo "== $(date -u +%H:%M) done: $failures difference(s); pictures in $work/look and $work/differ"
[ "$failures" -eq 0 ]
