/*
 * Maps each parsed input command to one call on the headless driver, relying on the parser for the
 * number of arguments and their ranges.
 */
#include "desktop/script_input.h"

namespace zk::desktop {

bool PlayInputCommand(HeadlessDriver& driver, const ScriptCommand& cmd) {
  using Kind = ScriptCommand::Kind;
  const auto& n = cmd.numbers;
  // Takes the pair starting at index i: a drag reads its start from 0 and 1, its end from 2 and 3,
  // and its seconds from 4.
  auto at = [&](size_t i) {
    return driver.DesignToWindow({static_cast<float>(n[i]), static_cast<float>(n[i + 1])});
  };
  switch (cmd.kind) {
    case Kind::kWait:
      driver.Advance(n[0]);
      return true;
    case Kind::kFrames:
      // The cast loses nothing, because the parser accepts only whole, bounded counts.
      driver.StepFrames(static_cast<int>(n[0]));
      return true;
    case Kind::kTap:
      driver.Tap(at(0));
      return true;
    case Kind::kDown:
      driver.TouchDown(at(0));
      return true;
    case Kind::kMove:
      driver.TouchMove(at(0));
      return true;
    case Kind::kUp:
      driver.TouchUp(at(0));
      return true;
    case Kind::kDrag:
      driver.Drag(at(0), at(2), n[4]);
      return true;
    case Kind::kKeyBack:
      driver.KeyPress(KeyCode::kBack);
      return true;
    case Kind::kBackground:
      driver.EnterBackground();
      return true;
    case Kind::kForeground:
      driver.EnterForeground();
      return true;
    case Kind::kUntilScreen:
    case Kind::kShot:
    case Kind::kDump:
      return false;
  }
  return false;
}

}  // namespace zk::desktop
