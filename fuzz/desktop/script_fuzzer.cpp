// Any text parses or fails with a line number inside the text; what parses
// is played on a driver with a view that draws nothing, for a bounded number
// of frames, so that every number the reader lets through reaches the driver
// as the runner hands it over.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/script.h"
#include "desktop/script_input.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/driver/headless_driver.h"

namespace {

class EmptyApp : public zk::Application {
 public:
  bool ApplicationDidFinishLaunching() override {
    zk::Director::Get().RunWithScene(zk::Scene::Create());
    return true;
  }
};

// Plays the script through the runner's own input player, so that every number
// the parser lets through reaches the driver as the runner hands it over.
void Play(const zk::desktop::Script& script) {
  zk::HeadlessDriver::Options options;
  options.max_frames = 600;  // ten seconds of game time
  options.capture_log = false;
  zk::HeadlessDriver driver(options);
  if (!driver.Start(std::make_unique<EmptyApp>())) std::abort();
  for (const zk::desktop::ScriptCommand& cmd : script.commands) {
    if (zk::desktop::PlayInputCommand(driver, cmd)) continue;
    // No screen is ever reached here: until-screen steps out its time.
    if (cmd.kind == zk::desktop::ScriptCommand::Kind::kUntilScreen) {
      driver.StepUntil([] { return false; }, cmd.numbers.empty() ? 1.0 : cmd.numbers[0]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zk::desktop::ScriptError error;
  auto script = zk::desktop::ParseScript(text, &error);
  if (!script && (error.line < 1 || error.message.empty())) std::abort();
  if (script) Play(*script);
  return 0;
}
