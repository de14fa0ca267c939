// The runner's dump: game time, frame, window, the running screen, the look
// state, every host, analytics and audio call so far, the process's resident
// memory and texture bytes, and the scene tree.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zk::desktop {

struct DumpSources {
  // JSON lines of the analytics stand-in, in order.
  std::vector<std::string> analytics_lines;
};

// The class of the running scene's layer ("MainScreen"), or "" when none.
std::string RunningScreenName();

nlohmann::json DumpGame(const DumpSources& sources);

}  // namespace zk::desktop
