#!/bin/sh
# The golden runs skip drawing the frames nobody sees (--draw-only-shots).
# This plays the golden script at a small size twice, drawing every frame and
# drawing only what shots and the picture capture need, and expects the same
# bytes in every screenshot and in the saved picture.
# usage: draw_only_shots_test.sh RUNNER ARCHIVE OUT
set -u
runner=$1 archive=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
for mode in every-frame only-shots; do
  mkdir -p "$out/$mode"
  flag=
  [ "$mode" = only-shots ] && flag=--draw-only-shots
  ( cd "$out/$mode" && ZELKIANA_GALLERY_DIR="$out/$mode/gallery" "$runner" --headless --mute $flag \
      --seed 1 --size 192x256 --archive "$archive" --data-dir "$out/$mode/data" \
      --cache-dir "$out/$mode/cache" --script "$here/golden.zks" >"$out/$mode.log" 2>&1 ) ||
    { echo "the runner failed ($mode):"; tail -20 "$out/$mode.log"; exit 1; }
done
status=0
pictures=$(sed -n 's/^shot \([^ #]*\).*/\1/p' "$here/golden.zks")
for f in $pictures data/my_image.jpg; do
  if [ ! -f "$out/every-frame/$f" ]; then
    echo "$f: not written"
    status=1
  elif ! cmp -s "$out/every-frame/$f" "$out/only-shots/$f"; then
    echo "$f differs when only the shots are drawn"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "every screenshot and the saved picture are the same: ok"
rm -rf "$out/every-frame/cache" "$out/only-shots/cache"
exit $status
