#!/usr/bin/env bash
# Builds and runs the whole test suite twice: the normal (release) build and
# the AddressSanitizer + UndefinedBehaviorSanitizer build. Exits non-zero on
# any failure. Extra arguments go to ctest (for example -R Scheduler).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup

jobs=$(nproc)
status=0
for preset in release asan; do
  echo "== ${preset}: configure and build =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== ${preset}: test =="
  if ! ctest --preset "$preset" -j "$jobs" "$@"; then
    status=1
  fi
done
exit $status
