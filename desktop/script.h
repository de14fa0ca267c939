// The runner's script language: one command per line, '#' starts a comment.
//
//   wait S                  advance S seconds of game time
//   frames N                step N frames
//   until-screen NAME [T]   step until the running scene's layer is of class
//                           NAME, at most T seconds (default 30)
//   tap X Y | down X Y | move X Y | up X Y
//                           touches at design points of the 768 x 1024 layout
//   drag X1 Y1 X2 Y2 S      down, one move per frame over S seconds, up
//   key back                the device's back key
//   background | foreground
//   shot FILE.png           screenshot
//   dump FILE.json          the scene dump
//
// Times (wait, until-screen, drag) are at most kMaxScriptSeconds and frame
// counts at most kMaxScriptFrames, one day of game time at 60 frames a
// second: a larger number is a mistake, refused with its line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zk::desktop {

inline constexpr double kMaxScriptSeconds = 24 * 60 * 60;
inline constexpr double kMaxScriptFrames = kMaxScriptSeconds * 60;

struct ScriptCommand {
  enum class Kind {
    kWait,
    kFrames,
    kUntilScreen,
    kTap,
    kDown,
    kMove,
    kUp,
    kDrag,
    kKeyBack,
    kBackground,
    kForeground,
    kShot,
    kDump
  };
  Kind kind;
  int line = 0;
  std::vector<double> numbers;
  std::string text;  // screen name or file name
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<ScriptCommand> commands;
};

// Parses the whole text; on the first bad line returns its number and why.
std::optional<Script> ParseScript(const std::string& text, ScriptError* error);

}  // namespace zk::desktop
