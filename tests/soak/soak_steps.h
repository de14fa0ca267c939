// The monkey's steps, chosen by its own seeded random stream from the places
// the running scene offers, and written in the desktop runner's script
// language so that a run replays with `zelkiana --headless --seed N --script FILE`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/random.h"
#include "tests/soak/soak_places.h"

namespace soak {

struct Step {
  enum class Kind { kTap, kDrag, kLongPress, kDoubleTap, kBack, kBackground, kWait };
  Kind kind = Kind::kWait;
  // Whole window pixels of the 768 x 1024 window (which are design points).
  zk::Vec2 from, to;
  int hold_frames = 0;   // drag moves, long-press hold, frames in the background, wait
  int after_frames = 0;  // frames stepped after the input
  int tag = -1;          // tag of the place aimed at, -1 for anywhere
  bool aimed = false;    // at an interactive place
};

const char* StepKindName(Step::Kind kind);

// The script commands of one step (one per line).
std::string StepScript(const Step& step);
// The whole replay: reach the title screen, then every step in order.
std::string ReplayScript(const std::vector<Step>& steps, uint64_t seed);

class StepPlanner {
 public:
  // The monkey's stream; the game's own random source keeps the default one.
  static constexpr uint64_t kStream = 0x6d6f6e6b6579ULL;

  explicit StepPlanner(uint64_t seed) : random_(seed, kStream) {}

  Step Next(const std::vector<Place>& places, zk::Size window);

 private:
  int Int(int lo, int hi);  // inclusive
  double Unit();
  bool Chance(double p) { return Unit() < p; }
  const Place* PickPlace(const std::vector<Place>& places);
  zk::Vec2 PointIn(const zk::Rect& r, zk::Size window);
  zk::Vec2 Anywhere(zk::Size window);
  void Aim(Step& step, const std::vector<Place>& places, zk::Size window);
  void AimDrag(Step& step, const std::vector<Place>& places, zk::Size window);

  zk::Pcg32 random_;
};

}  // namespace soak
