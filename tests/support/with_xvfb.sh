#!/bin/sh
# Runs a command on a private Xvfb server: Xvfb picks a free display itself,
# DISPLAY is set for the command, and the server is stopped afterwards.
# Exits 77 (skipped) when Xvfb is not installed, else with the command's status.
# usage: with_xvfb.sh COMMAND [ARGS...]
set -u

if ! command -v Xvfb >/dev/null 2>&1; then
  # ./test.sh sets ZK_REQUIRE_PLATFORM=1: there a missing server is a failure,
  # so the window tests cannot pass by skipping.
  if [ "${ZK_REQUIRE_PLATFORM:-}" = "1" ]; then
    echo "FAIL: Xvfb is not installed (a required facility: ZK_REQUIRE_PLATFORM=1)"
    exit 1
  fi
  echo "SKIP: Xvfb is not installed"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zk_xvfb.XXXXXX") || exit 1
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
  if [ "$tries" -gt 200 ]; then
    echo "Xvfb reported no display within 10 s"
    exit 1
  fi
  sleep 0.05
done

DISPLAY=":$(tr -d '\n' <"$work/display")" SDL_VIDEODRIVER=x11 "$@"
