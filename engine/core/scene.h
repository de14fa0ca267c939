// Scenes (roots of the drawn tree) and layers (full-window containers).
#pragma once

#include "engine/core/node.h"

namespace zk {

// A layer covers the window: content size = window size, position names its
// bottom-left corner, scale and rotation pivot on its centre.
class Layer : public Node {
 public:
  static Layer* Create();
  bool Init() override;
  const char* TypeName() const override { return "Layer"; }
};

// A layer filled with one colour (the fade transition's curtain, dialogs' dimming).
class LayerColor : public Layer {
 public:
  static LayerColor* Create(Color4B color);
  static LayerColor* Create(Color4B color, float width, float height);
  bool InitWithColor(Color4B color, float width, float height);
  const char* TypeName() const override { return "LayerColor"; }
  void Draw(Renderer& renderer, const Affine& world) override;
};

class Scene : public Node {
 public:
  static Scene* Create();
  bool Init() override;
  const char* TypeName() const override { return "Scene"; }
};

}  // namespace zk
