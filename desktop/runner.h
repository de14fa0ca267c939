// The desktop runner: the game in an SDL window (the mouse is the finger,
// Escape or Backspace the back key) or headless on an EGL surface, stepped at
// the fixed frame interval, optionally driven by a script.
#pragma once

#include <cstdint>
#include <functional>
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
  // Stepped frames are drawn only when a picture capture waits for them;
  // screenshots draw the scene themselves, so they come out the same.
  bool draw_only_shots = false;
  // Every sprite drawn as its whole picture, clear margins and all (to
  // compare what drawing only the visible parts saves).
  bool whole_quads = false;
  // Window mode: the player's actions are written to this file as a script.
  std::string record;
  // Lets a test drive the window loop: called at the start of every frame,
  // before the window's events are polled, with the frame number and a
  // function that writes the scene dump to a file. Not a command-line option.
  using DumpTo = std::function<bool(const std::string& path)>;
  std::function<void(long frame, const DumpTo& dump)> window_probe;
};

// Nothing (and the reason in *error) for an unknown option or a bad value.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, char** argv, std::string* error);
const char* RunnerUsage();

// Runs the game; the process exit status: 0, or non-zero when the script failed.
int RunGame(const RunnerOptions& options);

}  // namespace zk::desktop
