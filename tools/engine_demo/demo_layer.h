// The demo's one screen: a sprite, a sprite-sheet frame, a sprite recoloured
// by a hue-rotation shader, a label, a particle fountain, an animated
// skeleton and the four widgets, each on its own captioned panel. The status
// strip names the last widget event.
#pragma once

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/text/label.h"

namespace zk::demo {

class DemoLayer : public Layer {
 public:
  // The demo's files must be on the search paths and the sheet key set.
  // nullptr when a part cannot be built (each failure logged).
  static DemoLayer* Create();
  const char* TypeName() const override { return "DemoLayer"; }

  // What the status strip shows after "Last event: ".
  const std::string& GetLastEvent() const { return last_event_; }
  // The hue shader's current angle in degrees.
  float GetHueAngle() const { return *hue_angle_; }

  void Update(float dt) override;

  DemoLayer() = default;

 private:
  bool Init() override;
  bool AddPanels();
  bool AddSprite();
  bool AddSheetFrame();
  bool AddHueShader();
  bool AddLabel();
  bool AddParticles();
  bool AddSkeleton();
  bool AddMenuAndButton();
  bool AddScrollViewAndSlider();
  void ShowEvent(const std::string& event);

  std::shared_ptr<float> hue_angle_ = std::make_shared<float>(0.0f);
  Label* status_ = nullptr;
  std::string last_event_ = "none";
};

// A scene holding a new demo layer (also given in *layer when asked);
// nullptr when the layer cannot be built.
Scene* CreateDemoScene(DemoLayer** layer = nullptr);

}  // namespace zk::demo
