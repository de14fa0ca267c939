#!/bin/sh
# Runs zk_engine_demo in a window on a private Xvfb server for 30 frames and
# checks its screenshot. Exit 77 (skipped) when Xvfb is not installed.
# usage: xvfb_demo_test.sh DEMO CHECKER
set -u
demo=$1
checker=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zk_xvfb_demo.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

shot="$work/window.png"
# Sanitizer builds: the system libraries' own leaks are not the demo's.
LSAN_OPTIONS="suppressions=$here/lsan_system_libs.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$here/../support/with_xvfb.sh" "$demo" --frames 30 --screenshot "$shot"
status=$?
[ "$status" -eq 77 ] && exit 77
[ "$status" -eq 0 ] || { echo "zk_engine_demo failed"; exit 1; }
[ -s "$shot" ] || { echo "no screenshot at $shot"; exit 1; }
"$checker" "$shot" || exit 1
echo "window screenshot looks right"
