#!/usr/bin/env bash
# Builds the game library alone without desktop backends, then builds and
# runs the whole test suite twice: the normal (release) build and the
# AddressSanitizer + UndefinedBehaviorSanitizer build; then the suites of the
# code that runs threads once more under ThreadSanitizer, and the fuzz targets
# built with clang for short smoke runs. Exits non-zero on any
# failure. Extra arguments go to ctest (for example -R Scheduler).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup

jobs=$(nproc)
status=0
# Tests that need GL, a video or audio driver, Xvfb or 7z fail here instead of
# skipping: CTest counts a skip as a pass.
export ZK_REQUIRE_PLATFORM=1

# The game library builds without any desktop backend (as for a device).
echo "== device: configure and build the game library and the hosted engine without desktop backends =="
cmake --preset device >/dev/null
if ! cmake --build --preset device -j "$jobs" --target zk_game zk_view_hosted; then
  status=1
fi
# Includes follow the links: a file reaches only headers of its target's modules.
echo "== includes: every project include is of a module the includer links =="
cmake --preset release >/dev/null
if ! ./scripts/include-links build/release; then
  status=1
fi

for preset in release asan; do
  echo "== ${preset}: configure and build =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== ${preset}: test =="
  if ! ctest --preset "$preset" -j "$jobs" "$@"; then
    status=1
  fi
done

# Thread code: the engine-thread queue, the host's worker threads and natives,
# the platform's shared services, the hosted engine's queue, the texture
# cache's decoding workers.
thread_suites=(core_tests host_api_tests host_game_tests host_desktop_tests platform_tests
  hosted_queue_tests hosted_thread_tests texture_prefetch_tests)
echo "== tsan: configure and build ${thread_suites[*]} =="
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target "${thread_suites[@]}"
echo "== tsan: test =="
if ! ctest --preset tsan -j "$jobs" -L threads "$@"; then
  status=1
fi

# clang: the fuzz preset builds the fuzz targets and the shipped library with
# clang's warnings (errors that GCC never reports), then each target runs a
# short deterministic smoke run from its seeds under ASan + UBSan.
echo "== fuzz (clang): build the fuzz targets and the game library, smoke runs =="
cmake --preset fuzz >/dev/null
fuzz_targets=$(grep -oE '^build [^ :]+_fuzzer:' build/fuzz/build.ninja | sed -E 's/^build (.*):/\1/' |
  grep -v cmake_object_order | xargs -n1 basename | sort -u)
if ! cmake --build --preset fuzz -j "$jobs" --target $fuzz_targets zk_game zelkiana_jni; then
  status=1
else
  for target in $fuzz_targets; do
    name=${target%_fuzzer}
    smoke_dir=$(mktemp -d)
    cp tests/fuzz/"$name"/* "$smoke_dir/" 2>/dev/null || true
    if ! "$(find build/fuzz -name "$target" -type f -executable | head -n 1)" -runs=3000 -seed=1 \
      -rss_limit_mb=2560 -timeout=20 "$smoke_dir" >"build/fuzz/$name.smoke.log" 2>&1; then
      echo "fuzz smoke $name failed: build/fuzz/$name.smoke.log"
      status=1
    fi
    rm -rf "$smoke_dir"
  done
fi

# Android's processors: the device library, the JNI library and the portable
# suites cross-built for 64- and 32-bit ARM and run under QEMU.
for arch in arm64 armhf; do
  if ! ./scripts/cross-check "$arch" "$@"; then
    status=1
  fi
done
# Android's build as Gradle runs it: the device library configured with the
# app's own arguments against the third-party libraries built from the
# manifest's checked sources (cached outside the clone after the first run).
echo "== android-check arm64: the device library as Gradle configures it =="
if ! ./scripts/android-check arm64; then
  status=1
fi
exit $status
