// zelkiana: the game on a desktop.
#include <cstdio>
#include <string>

#include "desktop/runner.h"

// Returns 2 for options that do not parse, 0 after printing the help, and otherwise the status
// that RunGame hands back.
int main(int argc, char** argv) {
  std::string error;
  auto options = zk::desktop::ParseRunnerOptions(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "zelkiana: %s\n%s", error.c_str(), zk::desktop::RunnerUsage());
    return 2;
  }
  if (options->help) {
    std::fputs(zk::desktop::RunnerUsage(), stdout);
    return 0;
  }
  return zk::desktop::RunGame(*options);
}
