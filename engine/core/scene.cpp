/*
 * Sets up window-sized containers and draws a solid-colour quad on top of Node. The window size is
 * read from the director during creation, so it must be known by then.
 */
#include "engine/core/scene.h"

#include "engine/core/director.h"

namespace zk {

Layer* Layer::Create() {
  return CreateWith<Layer>([](Layer* l) { return l->Init(); });
}

bool Layer::Init() {
  SetIgnoreAnchorPointForPosition(true);
  SetAnchorPoint({0.5f, 0.5f});
  SetContentSize(Director::Get().GetWinSize());
  return true;
}

LayerColor* LayerColor::Create(Color4B color) {
  Size win = Director::Get().GetWinSize();
  return Create(color, win.width, win.height);
}

LayerColor* LayerColor::Create(Color4B color, float width, float height) {
  return CreateWith<LayerColor>(
      [&](LayerColor* l) { return l->InitWithColor(color, width, height); });
}

bool LayerColor::InitWithColor(Color4B color, float width, float height) {
  Layer::Init();
  // Replaces the window size that Layer::Init has just set, so it has to come second.
  SetContentSize({width, height});
  SetColor({color.r, color.g, color.b});
  SetOpacity(color.a);
  return true;
}

void LayerColor::Draw(Renderer& renderer, const Affine& world) {
  const Size s = GetContentSize();
  if (s.width <= 0 || s.height <= 0) return;
  const Color3B c = GetDisplayedColor();
  const Color4B col{c.r, c.g, c.b, GetDisplayedOpacity()};
  // Follows the corner order that Quad expects: bottom-left, bottom-right, top-left, top-right.
  const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
  Quad q;
  for (int i = 0; i < 4; ++i) {
    Vec2 p = world.Apply(corners[i]);
    q.v[i] = {p.x, p.y, col, 0, 0};
  }
  Material m;
  // The vertex colour is not multiplied by its alpha, so the blend has to do it.
  m.blend = BlendFunc::AlphaNonPremultiplied();
  renderer.AddQuad(q, m);
}

Scene* Scene::Create() {
  return CreateWith<Scene>([](Scene* s) { return s->Init(); });
}

bool Scene::Init() {
  SetIgnoreAnchorPointForPosition(true);
  SetAnchorPoint({0.5f, 0.5f});
  SetContentSize(Director::Get().GetWinSize());
  return true;
}

}  // namespace zk
