# Sourced by run.sh (and by its test, against a small project): the release
# build, made to say what went wrong. The caller's working directory is the
# source tree with the `release` preset.
#
# zk_release_build TARGET...
#   Configures the release preset if it has no build files yet, then builds
#   the targets with ninja's progress showing (one updating line on a
#   terminal, a line per step otherwise). A failing configure prints its
#   output, a failing build leaves the failing command and its compiler output
#   as ninja printed them; either then names the command that reruns the
#   step, and the function returns 1.

zk_release_build() {
  local log
  if [ ! -f build/release/build.ninja ]; then
    echo "run.sh: configuring the release build"
    # Quiet when it works; the whole output when it does not.
    if ! log=$(cmake --preset release 2>&1); then
      echo "$log" >&2
      echo "run.sh: the configure failed (above; scripts/setup installs the packages it needs)." >&2
      echo "run.sh: rerun it with: cmake --preset release" >&2
      return 1
    fi
  fi
  if ! cmake --build --preset release --target "$@" -- -j "$(nproc)"; then
    echo "run.sh: the build failed (the error is above)." >&2
    echo "run.sh: rerun it with: cmake --build --preset release --target $*" >&2
    return 1
  fi
}
