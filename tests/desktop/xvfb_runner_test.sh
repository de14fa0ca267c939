#!/bin/sh
# Plays the game in a real window on a private Xvfb server: a script reaches
# the title screen, takes a screenshot and dumps the scene. Exit 77 (skipped)
# when Xvfb is not installed.
# usage: xvfb_runner_test.sh RUNNER ARCHIVE
set -u
runner=$1
archive=$2

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed"
  exit 77
fi

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zk_xvfb_runner.XXXXXX") || exit 1
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
tries=0
while [ ! -s "$work/display" ]; do
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
  fi
  tries=$((tries + 1))
  [ "$tries" -gt 200 ] && { echo "Xvfb reported no display within 10 s"; exit 1; }
  sleep 0.05
done
display=":$(tr -d '\n' <"$work/display")"

cat >"$work/title.zks" <<SCRIPT
until-screen MainScreen 30
wait 1
shot $work/title.png
dump $work/title.json
SCRIPT

if ! DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  LSAN_OPTIONS="suppressions=$here/../render_sdl/lsan_system_libs.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$runner" --size 384x512 --mute --archive "$archive" --data-dir "$work/data" \
  --cache-dir "$work/cache" --script "$work/title.zks"; then
  echo "the runner failed on $display"
  exit 1
fi
grep -q '"screen": "MainScreen"' "$work/title.json" || { echo "not on the title screen"; exit 1; }
grep -q '"window": \[' "$work/title.json" || { echo "no window size in the dump"; exit 1; }
tr -d ' \n' <"$work/title.json" | grep -q '"window":\[384.0,512.0\]' ||
  { echo "the window is not 384x512"; exit 1; }
size=$(wc -c <"$work/title.png")
# A blank frame compresses to a few hundred bytes; the title screen does not.
[ "$size" -gt 20000 ] || { echo "the screenshot looks blank ($size bytes)"; exit 1; }
echo "title screen in a window on $display: ok ($size bytes)"
