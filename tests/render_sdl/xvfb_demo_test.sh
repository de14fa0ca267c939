#!/bin/sh
# Runs zk_engine_demo in a window on a private Xvfb server for 30 frames and
# checks its screenshot. Exit 77 (skipped) when Xvfb is not installed.
# usage: xvfb_demo_test.sh DEMO CHECKER
set -u
demo=$1
checker=$2

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed"
  exit 77
fi

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zk_xvfb_demo.XXXXXX") || exit 1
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

# Xvfb picks a free display itself and reports its number once it is ready.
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
  if [ "$tries" -gt 200 ]; then
    echo "Xvfb reported no display within 10 s"
    exit 1
  fi
  sleep 0.05
done
display=":$(tr -d '\n' <"$work/display")"

shot="$work/window.png"
# Sanitizer builds: the system libraries' own leaks are not the demo's.
if ! DISPLAY=$display SDL_VIDEODRIVER=x11 \
  LSAN_OPTIONS="suppressions=$here/lsan_system_libs.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$demo" --frames 30 --screenshot "$shot"; then
  echo "zk_engine_demo failed on $display"
  exit 1
fi
if [ ! -s "$shot" ]; then
  echo "no screenshot at $shot"
  exit 1
fi
"$checker" "$shot" || exit 1
echo "window screenshot on $display looks right"
