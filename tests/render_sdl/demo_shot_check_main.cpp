// demo_shot_check FILE: exit 0 when FILE is a PNG screenshot of the engine
// demo that shows its sprite, label and background; 1 with the problems.
#include <cstdio>

#include "engine/formats/image.h"
#include "engine/platform/file_utils.h"
#include "tests/render_sdl/demo_shot_check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_shot_check FILE\n");
    return 2;
  }
  const std::optional<std::vector<uint8_t>> bytes = zk::FileUtils::Get().ReadFile(argv[1]);
  if (!bytes) return 1;
  const std::optional<zk::formats::Image> shot = zk::formats::DecodePng(*bytes, argv[1]);
  if (!shot) return 1;
  const std::vector<std::string> problems = zk::demo::testing::CheckDemoScreenshot(*shot);
  for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", argv[1], p.c_str());
  return problems.empty() ? 0 : 1;
}
