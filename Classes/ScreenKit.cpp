/*
 * Helpers the screens build on: they measure the window against the design size, create and place
 * nodes, hit-test touches and wrap the engine's dispatcher, audio and texture cache. Nothing is
 * remembered between calls. A screen typically takes a Layout first and feeds its factors to the
 * sprite and particle builders, whose result may be null; touches go through TouchInNode before
 * Hits.
 */
#include "Classes/ScreenKit.h"

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/core/node.h"
#include "engine/core/touch.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

namespace screen_kit {

// A window of 1152 x 2048 gives sx 1.5, sy 2, avg 1.75, fit 1.5 and cover 2. The result is a
// snapshot, so it does not follow a later change of window size.
Layout CurrentLayout() {
  const zk::Size win = zk::Director::Get().GetWinSize();
  Layout layout;
  layout.w = win.width;
  layout.h = win.height;
  layout.sx = win.width / kDesignWidth;
  layout.sy = win.height / kDesignHeight;
  layout.avg = (layout.sx + layout.sy) / 2;
  layout.fit = std::min(layout.sx, layout.sy);
  layout.cover = std::max(layout.sx, layout.sy);
  return layout;
}

zk::Sprite* AddSprite(zk::Node* parent, const std::string& file, zk::Vec2 position, float scale_x,
                      float scale_y, int z) {
  zk::Sprite* sprite = zk::Sprite::Create(file);
  if (!sprite) return nullptr;
  sprite->SetPosition(position);
  sprite->SetScaleXY(scale_x, scale_y);
  // Without a parent the sprite is still returned, set up but attached to nothing.
  if (parent) parent->AddChild(sprite, z);
  return sprite;
}

zk::Sprite* AddBackground(zk::Node* parent, const std::string& file, const Layout& layout) {
  // Scale 1 is provisional: the real scale depends on the picture's size, known only once the
  // sprite exists.
  zk::Sprite* sprite = AddSprite(parent, file, {layout.w / 2, layout.h / 2}, 1, 1);
  if (!sprite) return nullptr;
  const zk::Size size = sprite->GetContentSize();
  // An empty picture keeps scale 1 rather than dividing by zero. Otherwise the larger ratio wins:
  // a 768 x 1024 picture in a 1000 x 1024 window is scaled by about 1.302, becoming some 1333 high
  // and losing its top and bottom edges.
  if (size.width > 0 && size.height > 0) {
    sprite->SetScale(std::max(layout.w / size.width, layout.h / size.height));
  }
  return sprite;
}

zk::ParticleSystem* AddParticles(zk::Node* parent, const std::string& file, zk::Vec2 position,
                                 float scale_x, float scale_y) {
  zk::ParticleSystem* particles = zk::ParticleSystem::Create(file);
  if (!particles) return nullptr;
  particles->SetPosition(position);
  particles->SetScaleXY(scale_x, scale_y);
  if (parent) parent->AddChild(particles);
  return particles;
}

void KeepInFrame(zk::Node* node) {
  if (!node) return;
  const zk::Size frame = zk::Director::Get().GetWinSize();
  const zk::Rect box = node->GetBoundingBox();
  // Into the frame along each axis; a box wider than the frame keeps its left edge in.
  auto inward = [](float min, float max, float size) {
    // Tested first, so a box overhanging both edges is aligned to its left or bottom one.
    if (min < 0) return -min;
    // In a frame of 768, a box from 700 to 800 moves by -32. One from 20 to 820 is too wide: -52
    // would push its left edge out, so the limit of -20 applies and it starts at 0.
    if (max > size) return std::max(size - max, -min);
    return 0.0f;
  };
  const zk::Vec2 shift{inward(box.MinX(), box.MaxX(), frame.width),
                       inward(box.MinY(), box.MaxY(), frame.height)};
  if (shift.x != 0 || shift.y != 0) node->SetPosition(node->GetPosition() + shift);
}

bool Hits(const zk::Node* button, zk::Vec2 point) {
  // Only geometry counts here; a hidden or transparent button still hits, so callers check
  // visibility or opacity themselves.
  return button && button->GetBoundingBox().Contains(point);
}

zk::Vec2 TouchInNode(const zk::Node* node, const zk::Touch* touch) {
  return node->ConvertToNodeSpace(touch->GetLocation());
}

void SetInputGate(bool open) {
  // The dispatcher is shared by all screens, so a gate closed by one also blocks the next until it
  // is opened again.
  zk::Director::Get().GetEventDispatcher().SetEnabled(open);
}

void PurgeTextures(bool also_unused) {
  zk::TextureCache& cache = zk::TextureCache::Get();
  cache.RemoveAllTextures();
  if (also_unused) cache.RemoveUnusedTextures();
}

void PlayEffect(const std::string& file) {
  zk::audio::AudioEngine::Get().PlayEffect(file, false, 1.0f, 0.0f, 1.0f);
}

float WiggleWait(uint32_t n, float wait_from, float wait_range) {
  constexpr float kInv2Pow32 = 2.3283064e-10f;  // 2^-32, exact
  // With n = 2^31, wait_from 1 and wait_range 4 the wait is 3 s. The largest n rounds up to 2^32
  // as a float, so the upper end, wait_from + wait_range, can be reached.
  return static_cast<float>(n) * wait_range * kInv2Pow32 + wait_from;
}

zk::Action* AttentionWiggle(float base, float wait_from, float wait_range) {
  zk::SkewBy* skew = zk::SkewBy::Create(0.2f, 0.0f, 2.0f);
  auto* back = static_cast<zk::FiniteTimeAction*>(skew->Reverse());
  // Drawn once per action, so one node repeats at a steady period of 0.6 s plus the wait, while
  // nodes with their own draws tend to drift apart.
  const float wait = WiggleWait(zk::Random32(), wait_from, wait_range);
  return zk::RepeatForever::Create(zk::Sequence::Create(skew, back, zk::DelayTime::Create(wait),
                                                        zk::ScaleTo::Create(0.1f, 1.05f * base),
                                                        zk::ScaleTo::Create(0.1f, base)));
}

// Both targets are absolute, so repeated presses do not build up: base 2 with factor 0.9 goes to
// 1.8 and back to 2. Pass the node's resting scale as base, since that is where it ends.
zk::FiniteTimeAction* PressAnimation(float base, float factor, float half) {
  return zk::Sequence::Create(zk::ScaleTo::Create(half, factor * base),
                              zk::ScaleTo::Create(half, base));
}

zk::EventListenerTouchOneByOne* ListenForTouchBegan(zk::Node* node,
                                                    std::function<bool(zk::Touch*)> began) {
  zk::EventListenerTouchOneByOne* touches = zk::EventListenerTouchOneByOne::Create();
  // The listener keeps `began` for later touches, so anything it captures by pointer must live as
  // long as the listener.
  touches->on_touch_began = [began = std::move(began)](zk::Touch* touch, zk::Event*) {
    return began(touch);
  };
  zk::Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(touches, node);
  return touches;
}

}  // namespace screen_kit
