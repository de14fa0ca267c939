// The monkey: from the title screen on, steps chosen at random from what the
// running scene offers, a few frames after each, every invariant checked after
// every frame. A failure carries the seed, the step, what broke and the runner
// script that replays the run up to that step.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/soak/soak_invariants.h"
#include "tests/soak/soak_steps.h"

namespace zk {
class HeadlessDriver;
}

namespace soak {

struct Coverage {
  std::map<std::string, int> steps_per_screen;
  std::map<std::string, int> step_kinds;
  std::map<std::string, int> screen_changes;
  std::set<std::string> log_lines;  // digits folded, so coordinates count once
  std::set<int> tags_tapped;
  std::set<std::string> types_tapped;
  int aimed_steps = 0;
  size_t unlisted_texture_bytes = 0;
};

struct Failure {
  uint64_t seed = 0;
  size_t step = 0;  // 1-based; the step during or after which it broke
  uint64_t frame = 0;
  Violation violation;
  std::string script;  // the replay up to and including that step

  std::string Describe() const;
};

struct MonkeyResult {
  std::vector<Step> steps;
  Coverage coverage;
  std::optional<Failure> failure;
  uint64_t frames = 0;
};

class Monkey {
 public:
  struct Options {
    uint64_t seed = 1;
    uint64_t frames = 600;  // game frames to play, counted from the title screen
    // Runs before step n (1-based) is chosen: tests break an invariant here.
    std::function<void(size_t step)> before_step;
  };

  Monkey(zk::HeadlessDriver& driver, Options options);

  // Plays until the frame budget is spent or an invariant breaks. The game
  // must be running (on the title screen for a replayable script).
  MonkeyResult Run();

 private:
  void Perform(const Step& step);
  void Frame();
  void Frames(int n);
  void HarvestLog();

  zk::HeadlessDriver& driver_;
  Options options_;
  InvariantChecker checker_;
  std::optional<Violation> broken_;
  MonkeyResult result_;
  uint64_t frames_ = 0;
};

// Readable summary: screens, steps per screen, handlers reached.
std::string CoverageReport(const Coverage& coverage, const std::vector<std::string>& audio_calls,
                           const std::vector<std::string>& host_calls);

// Replays a runner script through the driver as the runner does (tests
// compare a replay with the run it came from). False on a failed command.
bool PlayScript(zk::HeadlessDriver& driver, const std::string& text, std::string* error);

}  // namespace soak
