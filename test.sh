#!/usr/bin/env bash
# Checks everything, stage by stage, and exits non-zero when any stage fails
# (the others still run): formatting and lint; includes that follow the link
# graph; the whole suite in the release build and under AddressSanitizer +
# UndefinedBehaviorSanitizer (on the release build's assets); the suites of the code that runs threads under
# ThreadSanitizer; the fuzz targets built with clang for short smoke runs; the
# game library without desktop backends, the JNI library and the portable
# suites cross-built for Android's two ARM processors and run under QEMU. Each
# stage's wall and CPU time is listed at the end.
#
# usage: ./test.sh [--help] [ctest arguments]   (for example ./test.sh -R Scheduler)
#
# A new stage is a function stage_NAME that returns non-zero on failure, and
# one `run_stage NAME` line below.
set -euo pipefail
cd "$(dirname "$0")"
case ${1:-} in
  -h | --help)
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
    exit 0
    ;;
esac
ctest_args=("$@")
./scripts/setup

jobs=$(nproc)
# Tests that need GL, a video or audio driver, Xvfb or 7z fail here instead of
# skipping: CTest counts a skip as a pass.
export ZK_REQUIRE_PLATFORM=1

# CPU seconds (user + system) of every finished child so far, from the
# shell's `times` (a builtin: it must run in this shell, not a subshell).
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
children_cpu() {
  times >"$times_file"
  awk 'NR == 2 {
    total = 0
    for (i = 1; i <= 2; i++) { split($i, p, "m"); total += p[1] * 60 + p[2] }
    printf "%.0f", total }' "$times_file"
}

stage_results=()
status=0
# Runs stage_NAME, notes whether it passed and how long it took.
run_stage() {
  local name=$1 start cpu_start cpu wall result
  echo "== ${name} =="
  start=$SECONDS
  children_cpu >"$times_file.start"
  if "stage_${name}"; then result=passed; else result=FAILED; status=1; fi
  wall=$((SECONDS - start))
  children_cpu >"$times_file.end"
  cpu=$(($(cat "$times_file.end") - $(cat "$times_file.start")))
  stage_results+=("$(printf '%-8s %6s  %3dm%02ds wall  %4dm%02ds CPU' "$name" "$result" \
    $((wall / 60)) $((wall % 60)) $((cpu / 60)) $((cpu % 60)))")
}

configure() {  # preset [cmake arguments]
  cmake --preset "$@" >/dev/null
}

# Formatting of every C++ source, then clang-tidy with .clang-tidy over the
# translation units changed since main (ZK_TIDY=all: every one).
stage_lint() {
  local ok=0
  git ls-files -z '*.cpp' '*.h' '*.cc' '*.hpp' | xargs -0 clang-format --dry-run -Werror || ok=1
  configure tidy || return 1
  ./scripts/tidy ${ZK_TIDY:+--"$ZK_TIDY"} -j "$jobs" || ok=1
  return $ok
}

# Includes follow the links: a file reaches only headers of its target's modules.
stage_includes() {
  configure release && ./scripts/include-links build/release
}

stage_release() {
  configure release &&
    cmake --build --preset release -j "$jobs" &&
    ctest --preset release -j "$jobs" ${ctest_args[@]+"${ctest_args[@]}"}
}

# The assets are the release build's: drawing them again under the sanitizers
# would take minutes and test only the generator.
stage_asan() {
  configure asan -DZK_NATIVE_BUILD_DIR="$(pwd)/build/release" &&
    cmake --build --preset asan -j "$jobs" &&
    ctest_sanitized asan ${ctest_args[@]+"${ctest_args[@]}"}
}

# LeakSanitizer's own tracer can crash at a process's exit after the test has
# passed ("Tracer caught signal 11" then "LeakSanitizer has encountered a
# fatal error": a fault of the sanitizer runtime, not a leak report, which
# names the leaked blocks). The one cause found, its record of the GL driver's
# dynamic TLS (bogus with this glibc; a GL test crashed so under CTest every
# time), is off in the asan test preset (LSAN_OPTIONS=intercept_tls_get_addr=0).
# Should the crash still be all that failed, those tests run once more, and
# the stage says so; a leak or any other failure fails the stage as before.
ctest_sanitized() {  # preset [ctest arguments]
  local preset=$1 log failed crashed
  shift
  log=build/$preset/ctest-output.log
  ctest --preset "$preset" -j "$jobs" "$@" 2>&1 | tee "$log" && return 0
  failed=$(grep -c . "build/$preset/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || echo 0)
  crashed=$(grep -c 'LeakSanitizer has encountered a fatal error' "$log" || true)
  if [ "$failed" -eq 0 ] || [ "$crashed" -lt "$failed" ] || grep -q 'ERROR: LeakSanitizer: detected' "$log"; then
    return 1
  fi
  echo "$preset: $failed test(s) failed only by LeakSanitizer's tracer crashing at exit; running them once more"
  ctest --preset "$preset" -j "$jobs" --rerun-failed "$@"
}

# Thread code: the engine-thread queue, the host's worker threads and natives,
# the platform's shared services, the hosted engine's queue, the texture
# cache's decoding workers.
thread_suites=(core_tests host_api_tests host_game_tests host_desktop_tests platform_tests
  hosted_queue_tests hosted_thread_tests texture_prefetch_tests)
stage_tsan() {
  configure tsan &&
    cmake --build --preset tsan -j "$jobs" --target "${thread_suites[@]}" &&
    ctest --preset tsan -j "$jobs" -L threads ${ctest_args[@]+"${ctest_args[@]}"}
}

# clang: the fuzz preset builds the fuzz targets and the shipped library with
# clang's warnings (errors that GCC never reports), then each target runs a
# short deterministic smoke run from its seeds under ASan + UBSan.
stage_fuzz() {
  configure fuzz || return 1
  local targets target name smoke_dir ok=0
  targets=$(grep -oE '^build [^ :]+_fuzzer:' build/fuzz/build.ninja | sed -E 's/^build (.*):/\1/' |
    grep -v cmake_object_order | xargs -n1 basename | sort -u)
  # shellcheck disable=SC2086
  cmake --build --preset fuzz -j "$jobs" --target $targets zk_game zelkiana_jni || return 1
  for target in $targets; do
    name=${target%_fuzzer}
    smoke_dir=$(mktemp -d)
    cp tests/fuzz/"$name"/* "$smoke_dir/" 2>/dev/null || true
    if ! "$(find build/fuzz -name "$target" -type f -executable | head -n 1)" -runs=3000 -seed=1 \
      -rss_limit_mb=2560 -timeout=20 "$smoke_dir" >"build/fuzz/$name.smoke.log" 2>&1; then
      echo "fuzz smoke $name failed: build/fuzz/$name.smoke.log"
      ok=1
    fi
    rm -rf "$smoke_dir"
  done
  return $ok
}

# Android's processors: the game library without desktop backends (as for a
# device), the JNI library and the portable suites cross-built for 64- and
# 32-bit ARM and run under QEMU.
stage_arm64() { ./scripts/cross-check arm64 ${ctest_args[@]+"${ctest_args[@]}"}; }
stage_armhf() { ./scripts/cross-check armhf ${ctest_args[@]+"${ctest_args[@]}"}; }

# Android's build as Gradle runs it: the device library configured with the
# app's own arguments against the third-party libraries built from the
# manifest's checked sources (cached outside the clone after the first run).
stage_android() { ./scripts/android-check arm64; }

run_stage lint
run_stage includes
run_stage release
run_stage asan
run_stage tsan
run_stage fuzz
run_stage arm64
run_stage armhf
run_stage android

echo "== stages (wall and CPU time: user + system of all processes) =="
printf '%s\n' "${stage_results[@]}"
[ $status -eq 0 ] && echo "test.sh: every stage passed" || echo "test.sh: a stage FAILED"
exit $status
