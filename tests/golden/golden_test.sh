#!/bin/sh
# Plays the golden script headless at one window size and compares every
# screenshot it takes with its stored reference. A failing shot leaves its
# difference picture (shot | reference | difference) beside the shot in OUT.
#
# Tolerance, measured: two runs on one machine, runs with llvmpipe's vector
# width at 128 bits or with one thread give identical pixels; Mesa's other
# rasteriser (softpipe) differs from llvmpipe in up to 7.5% of the stored
# pixels, by at most 2 per channel. So a pixel counts as different when a
# channel is off by more than 6, and 0.1% of the pixels may differ (a few
# hundred: an anti-aliased edge a subpixel away); a missing button or a
# changed colour is far more.
#
# usage: golden_test.sh RUNNER ZK_GOLDEN ARCHIVE SIZE FACTOR REFERENCES OUT
set -u
[ $# -eq 7 ] || { echo "usage: golden_test.sh RUNNER ZK_GOLDEN ARCHIVE SIZE FACTOR REFERENCES OUT"; exit 2; }
absolute() { case $1 in /*) echo "$1" ;; *) echo "$(pwd)/$1" ;; esac; }
runner=$(absolute "$1") golden=$(absolute "$2") archive=$(absolute "$3") size=$4 factor=$5
references=$(absolute "$6") out=$(absolute "$7")
here=$(cd "$(dirname "$0")" && pwd)
channel=6
share=0.001

rm -rf "$out"
mkdir -p "$out"
# Shots land in the working directory; the saved picture stays in OUT.
( cd "$out" && ZELKIANA_GALLERY_DIR="$out/gallery" "$runner" --headless --mute --draw-only-shots \
    --seed 1 --size "$size" --archive "$archive" --data-dir "$out/data" --cache-dir "$out/cache" \
    --script "$here/golden.zks" >"$out/runner.log" 2>&1 ) ||
  { echo "the runner failed at $size:"; tail -20 "$out/runner.log"; exit 1; }
rm -rf "$out/cache"

status=0
shots=$(sed -n 's/^shot \([^ #]*\).*/\1/p' "$here/golden.zks")
[ -n "$shots" ] || { echo "the golden script takes no shot"; exit 1; }
for shot in $shots; do
  name=${shot%.png}
  "$golden" compare "$factor" "$channel" "$share" "$out/$shot" "$references/$shot" \
    "$out/$name-diff.png" || status=1
done
[ "$status" -eq 0 ] || echo "references: $references; after an intended change run scripts/update-goldens"
exit $status
