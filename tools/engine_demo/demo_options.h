// Command line of zk_engine_demo.
#pragma once

#include <optional>
#include <string>

namespace zk::demo {

struct DemoOptions {
  bool headless = false;
  std::string screenshot;     // "" writes none
  std::optional<int> frames;  // steps at 1/60 s, then the screenshot, then exit
  bool help = false;
};

// Nothing (and the reason in *error) for an unknown option or a bad value.
std::optional<DemoOptions> ParseDemoOptions(int argc, const char* const* argv, std::string* error);
const char* DemoUsage();

}  // namespace zk::demo
