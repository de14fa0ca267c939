/*
 * Records live input twice over: as actions for the game and as script lines that replay them.
 * Down, up, key and background events are queued at once, while a move waits until another event
 * or TakeActions flushes it. The window loop must take the actions, step the frame and then call
 * FrameStepped, since the frames counted so far are written ahead of the next command.
 */
#include "desktop/session_recorder.h"

#include <cstdio>
#include <cstdlib>

namespace zk::desktop {
namespace {

constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;

// "12.50" -> "12.5", "3.000" -> "3".
std::string TrimZeros(std::string s) {
  // Without this check a whole number such as "100" would lose its own zeros.
  if (s.find('.') == std::string::npos) return s;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

SessionRecorder::SessionRecorder(Size window, uint64_t seed) : window_(window), seed_(seed) {}

std::string SessionRecorder::Header() const {
  const int w = static_cast<int>(window_.width), h = static_cast<int>(window_.height);
  char text[320];
  std::snprintf(text, sizeof text,
                "# A window session recorded by zelkiana --record.\n"
                "# seed %llu\n"
                "# size %dx%d\n"
                "# replay: zelkiana --headless --seed %llu --size %dx%d --script FILE\n",
                static_cast<unsigned long long>(seed_), w, h,
                static_cast<unsigned long long>(seed_), w, h);
  return text;
}

// Tries zero to nine decimals until the text reads back as exactly the same float. For 100.25 in a
// window 384 wide and a design 768 wide, the design value is 200.5: "200" reads back as 100 and is
// refused, "200.5" gives 100.25 and is returned.
std::string SessionRecorder::DesignCoordinate(float window_coordinate, float window_extent,
                                              float design_extent) {
  const double design = static_cast<double>(window_coordinate) * design_extent / window_extent;
  char text[64];
  for (int digits = 0; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*f", digits, design);
    // The runner reads a double, narrows it to float and scales it so.
    if (ReadBack(text, window_extent, design_extent) == window_coordinate) return TrimZeros(text);
  }
  std::snprintf(text, sizeof text, "%.9g", design);
  return text;
}

// Float arithmetic in this order is part of the result: another order or type could round
// differently and break the exact comparison.
float SessionRecorder::ReadBack(const std::string& text, float window_extent, float design_extent) {
  return static_cast<float>(std::strtod(text.c_str(), nullptr)) * window_extent / design_extent;
}

std::string SessionRecorder::Point(Vec2* window) const {
  const std::string x = DesignCoordinate(window->x, window_.width, kDesignWidth);
  const std::string y = DesignCoordinate(window->y, window_.height, kDesignHeight);
  // Where the replay puts the finger; the live game gets the same point.
  *window = {ReadBack(x, window_.width, kDesignWidth), ReadBack(y, window_.height, kDesignHeight)};
  return x + " " + y;
}

void SessionRecorder::Deliver(Action action) {
  // Several actions before the same frame get no frames line between them: three steps, then down
  // and up, give "frames 3", "down" and "up".
  if (frames_ > 0) {
    lines_ += "frames " + std::to_string(frames_) + "\n";
    frames_ = 0;
  }
  using Kind = Action::Kind;
  switch (action.kind) {
    case Kind::kDown:
      lines_ += "down " + Point(&action.window) + "\n";
      break;
    case Kind::kMove:
      lines_ += "move " + Point(&action.window) + "\n";
      break;
    case Kind::kUp:
      lines_ += "up " + Point(&action.window) + "\n";
      break;
    case Kind::kKeyBack:
      lines_ += "key back\n";
      break;
    case Kind::kBackground:
      lines_ += "background\n";
      break;
    case Kind::kForeground:
      lines_ += "foreground\n";
      break;
  }
  if (action.kind == Kind::kDown || action.kind == Kind::kMove || action.kind == Kind::kUp) {
    last_delivered_ = action.window;
  }
  // Queued only after Point has adjusted the action's window position, so the game receives the
  // replayed point and not the raw one.
  actions_.push_back(action);
}

void SessionRecorder::FlushMove() {
  if (!move_pending_) return;
  move_pending_ = false;
  // Rounded on a copy first, because last_delivered_ holds a rounded point too. A finger that left
  // and came back within the frame thus adds no move.
  Vec2 replayed = pending_move_;
  Point(&replayed);
  if (replayed.x == last_delivered_.x && replayed.y == last_delivered_.y) return;
  Deliver({Action::Kind::kMove, pending_move_});
}

void SessionRecorder::Down(Vec2 window) {
  if (finger_down_) return;  // one finger: a second button press is no new touch
  finger_down_ = true;
  Deliver({Action::Kind::kDown, window});
}

void SessionRecorder::Move(Vec2 window) {
  if (!finger_down_) return;
  pending_move_ = window;
  move_pending_ = true;
}

void SessionRecorder::Up(Vec2 window) {
  if (!finger_down_) return;
  // The finger lifts where it was last seen moving before it lifts.
  FlushMove();
  // Cleared after the flush, so no move is ever pending while the finger is up and Down has
  // nothing to flush.
  finger_down_ = false;
  Deliver({Action::Kind::kUp, window});
}

void SessionRecorder::KeyBack() {
  // The held move happened before the key, so it has to enter the queue first.
  FlushMove();
  Deliver({Action::Kind::kKeyBack, {}});
}

void SessionRecorder::Background() {
  FlushMove();
  Deliver({Action::Kind::kBackground, {}});
}

void SessionRecorder::Foreground() {
  FlushMove();
  Deliver({Action::Kind::kForeground, {}});
}

std::vector<SessionRecorder::Action> SessionRecorder::TakeActions() {
  FlushMove();
  std::vector<Action> out;
  out.swap(actions_);
  return out;
}

void SessionRecorder::FrameStepped() {
  ++frames_;
}

std::string SessionRecorder::TakeLines() {
  std::string out;
  out.swap(lines_);
  return out;
}

std::string SessionRecorder::Finish() {
  // Completed lines come first, then the frames that no later command has written out.
  std::string out = TakeLines();
  if (frames_ > 0) out += "frames " + std::to_string(frames_) + "\n";
  frames_ = 0;
  return out;
}

}  // namespace zk::desktop
