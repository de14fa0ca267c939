/*
 * Chooses the monkey's next step from a seeded stream and writes steps as runner script. Next
 * draws the kind, then a target through Aim or AimDrag, then the frame counts. These draws share
 * one stream, so adding, removing or reordering one changes what a seed plays from there on.
 * StepScript must describe the same input and frames that Monkey::Perform plays, or a replay
 * drifts from its run; a change to one needs the matching change to the other.
 */
#include "tests/soak/soak_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soak {
namespace {

constexpr double kFrameRate = 60;

// The cast cuts fractions off; the planner produces whole pixels, so its points lose nothing here.
std::string Point(zk::Vec2 p) {
  char text[48];
  std::snprintf(text, sizeof text, "%d %d", static_cast<int>(p.x), static_cast<int>(p.y));
  return text;
}

// Zero frames give no line at all rather than a "frames 0" command.
std::string Frames(int n) {
  return n > 0 ? "frames " + std::to_string(n) + "\n" : std::string();
}

}  // namespace

const char* StepKindName(Step::Kind kind) {
  switch (kind) {
    case Step::Kind::kTap:
      return "tap";
    case Step::Kind::kDrag:
      return "drag";
    case Step::Kind::kLongPress:
      return "long press";
    case Step::Kind::kDoubleTap:
      return "double tap";
    case Step::Kind::kBack:
      return "back key";
    case Step::Kind::kBackground:
      return "background";
    case Step::Kind::kWait:
      return "wait";
  }
  return "?";
}

std::string StepScript(const Step& s) {
  std::string out;
  switch (s.kind) {
    case Step::Kind::kTap:
      out = "tap " + Point(s.from) + "\n";
      break;
    case Step::Kind::kDoubleTap:
      out = "tap " + Point(s.from) + "\ntap " + Point(s.from) + "\n";
      break;
    case Step::Kind::kDrag: {
      // The runner rounds seconds back to frames: six decimals keep the count.
      char secs[32];
      // For example 7 frames are written as 0.116667, which times 60 is 7.00002 and rounds back to
      // 7.
      std::snprintf(secs, sizeof secs, "%.6f", s.hold_frames / kFrameRate);
      out = "drag " + Point(s.from) + " " + Point(s.to) + " " + secs + "\n";
      break;
    }
    case Step::Kind::kLongPress:
      // The closing single frame stands for the one Perform steps after the touch lifts.
      out = "down " + Point(s.from) + "\n" + Frames(s.hold_frames) + "up " + Point(s.from) + "\n" +
            Frames(1);
      break;
    case Step::Kind::kBack:
      out = "key back\n";
      break;
    case Step::Kind::kBackground:
      out = "background\n" + Frames(s.hold_frames) + "foreground\n";
      break;
    case Step::Kind::kWait:
      out = Frames(s.hold_frames);
      break;
  }
  return out + Frames(s.after_frames);
}

std::string ReplayScript(const std::vector<Step>& steps, uint64_t seed) {
  // The seed stands here only as a note; the replay needs it on the runner's command line as well.
  std::string out = "# monkey run, seed " + std::to_string(seed) + ", " +
                    std::to_string(steps.size()) + " steps\n" + "until-screen MainScreen 60\n" +
                    "frames 1\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    out += "# step " + std::to_string(i + 1) + ": " + StepKindName(steps[i].kind) + "\n";
    out += StepScript(steps[i]);
  }
  return out;
}

// Int(6, 40) has a span of 35, so the remainder is 0 to 34 and the result 6 to 40. hi must not be
// below lo: one less makes the span 0 and the remainder undefined.
int StepPlanner::Int(int lo, int hi) {
  const uint32_t span = static_cast<uint32_t>(hi - lo) + 1;
  return lo + static_cast<int>(random_.Next() % span);
}

// The upper 24 of 32 random bits over 2^24 give a value from 0 up to but not including 1, so
// Chance(1) always holds and Chance(0) never does.
double StepPlanner::Unit() {
  return (random_.Next() >> 8) / 16777216.0;
}

// Weighted choice: with a button (4) and a large sprite (0.3), a Unit of 0.95 gives 4.085; taking
// off 4 leaves 0.085, taking off 0.3 goes below zero, so the sprite is chosen. The pointer is into
// places and lives no longer than that list.
const Place* StepPlanner::PickPlace(const std::vector<Place>& places) {
  double total = 0;
  for (const Place& p : places) total += PlaceWeight(p.kind);
  if (places.empty() || total <= 0) return nullptr;
  double pick = Unit() * total;
  for (const Place& p : places) {
    pick -= PlaceWeight(p.kind);
    if (pick < 0) return &p;
  }
  // Reached only if rounding in the subtractions leaves pick at or above zero.
  return &places.back();
}

// A place from x 100 with width 200 yields points from 120 to just under 280, rounded down and
// kept inside the window.
zk::Vec2 StepPlanner::PointIn(const zk::Rect& r, zk::Size window) {
  // The middle 80%: edges of overlapping pictures are ambiguous targets.
  const double x = r.MinX() + r.size.width * (0.1 + 0.8 * Unit());
  const double y = r.MinY() + r.size.height * (0.1 + 0.8 * Unit());
  return {std::clamp(std::floor(static_cast<float>(x)), 0.0f, window.width - 1),
          std::clamp(std::floor(static_cast<float>(y)), 0.0f, window.height - 1)};
}

zk::Vec2 StepPlanner::Anywhere(zk::Size window) {
  // Braces evaluate left to right, so x is always drawn before y. The window must be at least one
  // pixel each way for Int.
  return {static_cast<float>(Int(0, static_cast<int>(window.width) - 1)),
          static_cast<float>(Int(0, static_cast<int>(window.height) - 1))};
}

void StepPlanner::Aim(Step& step, const std::vector<Place>& places, zk::Size window) {
  // With no places PickPlace gives null, and the step goes anywhere just as in the other 30%.
  const Place* place = Chance(0.7) ? PickPlace(places) : nullptr;
  if (place) {
    step.from = PointIn(place->rect, window);
    step.tag = place->tag;
    step.aimed = true;
  } else {
    step.from = Anywhere(window);
  }
  // A step that is not a drag stays where it began; AimDrag overwrites this.
  step.to = step.from;
}

void StepPlanner::AimDrag(Step& step, const std::vector<Place>& places, zk::Size window) {
  Aim(step, places, window);
  step.hold_frames = Int(6, 40);
  const Place* place = nullptr;
  if (step.aimed) {
    for (const Place& p : places) {
      // The step keeps a tag, not the place, so the place is looked up again; among overlapping
      // ones with the same tag the last in draw order wins. Rounding down can put the point just
      // outside a tiny place, and then the drag ends anywhere.
      if (p.rect.Contains(step.from) && p.tag == step.tag) place = &p;
    }
  }
  if (place && place->kind == PlaceKind::kSlider) {
    // Along the bar, to anywhere on it.
    step.to = {std::floor(place->rect.MinX() + place->rect.size.width * static_cast<float>(Unit())),
               step.from.y};
  } else if (place && place->kind == PlaceKind::kScrollView) {
    // Across the list, up or down by up to a whole view.
    const float dy = place->rect.size.height * static_cast<float>(Unit() * 2 - 1);
    step.to = {step.from.x, std::clamp(std::floor(step.from.y + dy), 0.0f, window.height - 1)};
  } else {
    step.to = Anywhere(window);
  }
}

Step StepPlanner::Next(const std::vector<Place>& places, zk::Size window) {
  Step step;
  // The limits are cumulative: tap 50%, drag 14%, long press 6%, double tap 8%, back 4%,
  // background 3%, wait 15%. A roll of 0.66 is a long press.
  const double roll = Unit();
  if (roll < 0.50) {
    step.kind = Step::Kind::kTap;
    Aim(step, places, window);
  } else if (roll < 0.64) {
    step.kind = Step::Kind::kDrag;
    AimDrag(step, places, window);
  } else if (roll < 0.70) {
    step.kind = Step::Kind::kLongPress;
    Aim(step, places, window);
    // One to two seconds at 60 frames a second.
    step.hold_frames = Int(60, 120);
  } else if (roll < 0.78) {
    step.kind = Step::Kind::kDoubleTap;
    Aim(step, places, window);
  } else if (roll < 0.82) {
    step.kind = Step::Kind::kBack;
  } else if (roll < 0.85) {
    step.kind = Step::Kind::kBackground;
    step.hold_frames = Int(5, 60);
  } else {
    step.kind = Step::Kind::kWait;
    step.hold_frames = Int(1, 90);
  }
  // At least one, so that even the back key, which steps no frame of its own, is followed by a
  // checked frame.
  step.after_frames = Int(1, 12);
  return step;
}

}  // namespace soak
