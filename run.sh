#!/usr/bin/env bash
# Plays the game. Installs what is missing, builds (the build also generates
# the asset pack; its progress shows), then runs the desktop runner with the
# options given (./run.sh --help lists them). With no options: a window when
# a display is there, otherwise a headless run of the demo script that writes
# screenshots into out/. A window without a display is refused with a word
# on how to run headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup >/dev/null

if [ ! -f build/release/build.ninja ]; then
  echo "run.sh: configuring the release build"
  if ! log=$(cmake --preset release 2>&1); then
    echo "$log" >&2
    echo "run.sh: the configure failed (above; scripts/setup installs the packages it needs)." >&2
    echo "run.sh: rerun it with: cmake --preset release" >&2
    exit 1
  fi
fi
# Ninja shows one line per step, or one updating line on a terminal, and the
# failing command with its compiler output.
if ! cmake --build --preset release --target zelkiana zk_assets -- -j "$(nproc)"; then
  echo "run.sh: the build failed (the error is above)." >&2
  echo "run.sh: rerun it with: cmake --build --preset release --target zelkiana zk_assets" >&2
  exit 1
fi

runner=build/release/desktop/zelkiana
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  mkdir -p out
  echo "No display: running the demo script headless."
  # The demo saves a picture: keep it with the screenshots, not in ~/Pictures.
  ZELKIANA_GALLERY_DIR="$(pwd)/out/gallery" \
    "$runner" --headless --mute --data-dir out/data --cache-dir out/cache --script desktop/demo.zks
  echo "Screenshots are in $(pwd)/out/"
  exit 0
fi
exec "$runner" "$@"
