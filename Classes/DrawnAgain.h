// A node that draws another sprite once more at its own place in the drawing
// order, with that sprite's transform, picture, colour and program as they
// stand this frame: a part of the doll (the worn sandals) shows in front of
// the interface at her feet while it stays a child of her skeleton, posed by
// its bone. Nothing is drawn while the sprite is hidden or transparent.
#pragma once

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

class DrawnAgain : public zk::Node {
 public:
  // nullptr for a null sprite.
  static DrawnAgain* create(zk::Sprite* sprite);
  const char* ClassName() const override { return "DrawnAgain"; }

  void Draw(zk::Renderer& renderer, const zk::Affine& world) override;
  const zk::Sprite* GetSprite() const { return sprite_.Get(); }

  DrawnAgain() = default;

 private:
  zk::RefPtr<zk::Sprite> sprite_;
};
