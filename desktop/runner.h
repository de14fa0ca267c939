// The desktop runner: the game in an SDL window (the mouse is the finger,
// Escape or Backspace the back key) or headless on an EGL surface, stepped at
// the fixed frame interval, optionally driven by a script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace zk::desktop {

struct RunnerOptions {
  Size size{0, 0};  // 0: the mode's default
  bool headless = false;
  std::string script;
  std::string cache_dir, data_dir, archive;
  std::optional<uint64_t> seed;
  bool mute = false;
  bool help = false;
};

// Nothing (and the reason in *error) for an unknown option or a bad value.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, char** argv, std::string* error);
const char* RunnerUsage();

// Runs the game; the process exit status: 0, or non-zero when the script failed.
int RunGame(const RunnerOptions& options);

}  // namespace zk::desktop
