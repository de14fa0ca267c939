// Turns what the player does in a window into a runner script that replays
// it headless: touches, the back key and the app going to the background and
// back, each after the frames that passed before it.
//
// Moves are compacted: within one frame only the finger's last position
// counts, and it is delivered (and written) once, just before the frame is
// stepped. The live session delivers exactly what the script says, so the
// replay sees the same input on the same frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace zk::desktop {

class SessionRecorder {
 public:
  // What the window loop hands to the game, in order.
  struct Action {
    enum class Kind { kDown, kMove, kUp, kKeyBack, kBackground, kForeground };
    Kind kind;
    // Window pixels, origin bottom-left (touches only): where the replay puts
    // the finger, which may differ from the raw event by a rounding step.
    Vec2 window;
  };

  // `window` is the size the design points are mapped to and from.
  SessionRecorder(Size window, uint64_t seed);

  // The comment lines that open the script: the seed, the window size and
  // the command line that replays it.
  std::string Header() const;

  // Raw events in the order the window reports them (window pixels, origin
  // bottom-left). A move or an up without a finger down is ignored.
  void Down(Vec2 window);
  void Move(Vec2 window);
  void Up(Vec2 window);
  void KeyBack();
  void Background();
  void Foreground();

  // The actions to deliver before the next frame, the finger's latest
  // position included; each is also written to the script.
  std::vector<Action> TakeActions();
  // One frame was stepped after the actions were delivered.
  void FrameStepped();

  // The script lines completed since the last call (each ends in '\n').
  std::string TakeLines();
  // The frames stepped since the last written command, as a final line
  // ("" when none); call once when the session ends.
  std::string Finish();

  // The shortest decimal design coordinate that the runner maps back to
  // exactly `window_coordinate` in a window of `window_extent` pixels along
  // an axis `design_extent` design units long; where no decimal does (some
  // points of windows that are no power-of-two multiple of the design), the
  // nearest one in nine significant digits.
  static std::string DesignCoordinate(float window_coordinate, float window_extent,
                                      float design_extent);
  // The window coordinate the runner maps a written design coordinate to.
  static float ReadBack(const std::string& text, float window_extent, float design_extent);

 private:
  void Deliver(Action action);
  void FlushMove();
  // Writes the point and moves *window to where the replay will put it.
  std::string Point(Vec2* window) const;

  Size window_;
  uint64_t seed_;
  bool finger_down_ = false;
  bool move_pending_ = false;
  Vec2 pending_move_;
  Vec2 last_delivered_;
  long frames_ = 0;  // stepped since the last written command
  std::vector<Action> actions_;
  std::string lines_;
};

}  // namespace zk::desktop
