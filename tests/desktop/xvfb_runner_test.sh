#!/bin/sh
# Plays the game in a real window on a private Xvfb server: a script reaches
# the title screen, takes a screenshot and dumps the scene. Exit 77 (skipped)
# when Xvfb is not installed.
# usage: xvfb_runner_test.sh RUNNER ARCHIVE
set -u
runner=$1
archive=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zk_xvfb_runner.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

cat >"$work/title.zks" <<SCRIPT
until-screen MainScreen 30
wait 1
shot $work/title.png
dump $work/title.json
SCRIPT

SDL_AUDIODRIVER=dummy \
  LSAN_OPTIONS="suppressions=$here/../render_sdl/lsan_system_libs.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$here/../support/with_xvfb.sh" "$runner" --size 384x512 --mute --archive "$archive" \
  --data-dir "$work/data" --cache-dir "$work/cache" --script "$work/title.zks"
status=$?
[ "$status" -eq 77 ] && exit 77
[ "$status" -eq 0 ] || { echo "the runner failed"; exit 1; }
grep -q '"screen": "MainScreen"' "$work/title.json" || { echo "not on the title screen"; exit 1; }
tr -d ' \n' <"$work/title.json" | grep -q '"window":\[384.0,512.0\]' ||
  { echo "the window is not 384x512"; exit 1; }
size=$(wc -c <"$work/title.png")
# A blank frame compresses to a few hundred bytes; the title screen does not.
[ "$size" -gt 20000 ] || { echo "the screenshot looks blank ($size bytes)"; exit 1; }
echo "title screen in a window: ok ($size bytes)"
