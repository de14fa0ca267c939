// zk_engine_demo: every engine feature on one screen, in a window or headless.
#include <cstdio>
#include <string>

#include "tools/engine_demo/demo_options.h"
#include "tools/engine_demo/demo_session.h"

int main(int argc, char** argv) {
  std::string error;
  const std::optional<zk::demo::DemoOptions> options =
      zk::demo::ParseDemoOptions(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "zk_engine_demo: %s\n%s", error.c_str(), zk::demo::DemoUsage());
    return 2;
  }
  if (options->help) {
    std::fputs(zk::demo::DemoUsage(), stdout);
    return 0;
  }
  return zk::demo::RunDemo(*options);
}
