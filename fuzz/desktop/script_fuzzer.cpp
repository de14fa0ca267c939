// Any text parses or fails with a line number inside the text; what parses
// is played on a driver with a view that draws nothing, for a bounded number
// of frames, so that every number the reader lets through reaches the driver
// as the runner hands it over.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/script.h"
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

// The commands the runner gives the driver, with the numbers as it passes them.
void Play(const zk::desktop::Script& script) {
  using Kind = zk::desktop::ScriptCommand::Kind;
  zk::HeadlessDriver::Options options;
  options.max_frames = 600;  // ten seconds of game time
  options.capture_log = false;
  zk::HeadlessDriver driver(options);
  if (!driver.Start(std::make_unique<EmptyApp>())) std::abort();
  for (const zk::desktop::ScriptCommand& cmd : script.commands) {
    const auto& n = cmd.numbers;
    auto at = [&](size_t i) {
      return driver.DesignToWindow({static_cast<float>(n[i]), static_cast<float>(n[i + 1])});
    };
    switch (cmd.kind) {
      case Kind::kWait:
        driver.Advance(n[0]);
        break;
      case Kind::kFrames:
        driver.StepFrames(static_cast<int>(n[0]));
        break;
      case Kind::kUntilScreen:
        driver.StepUntil([] { return false; }, n.empty() ? 1.0 : n[0]);
        break;
      case Kind::kTap:
        driver.Tap(at(0));
        break;
      case Kind::kDown:
        driver.TouchDown(at(0));
        break;
      case Kind::kMove:
        driver.TouchMove(at(0));
        break;
      case Kind::kUp:
        driver.TouchUp(at(0));
        break;
      case Kind::kDrag:
        driver.Drag(at(0), at(2), n[4]);
        break;
      case Kind::kBackground:
        driver.EnterBackground();
        break;
      case Kind::kForeground:
        driver.EnterForeground();
        break;
      case Kind::kKeyBack:
        driver.KeyPress(zk::KeyCode::kBack);
        break;
      case Kind::kShot:
      case Kind::kDump:
        break;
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
