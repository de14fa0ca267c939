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

# shellcheck source=scripts/lib/release-build.sh
source scripts/lib/release-build.sh
zk_release_build zelkiana zk_assets || exit 1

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
