// Small building blocks every front screen shares: scale factors of the
// 768 x 1024 layout, sprites and particle systems that tolerate a missing
// file, button hit tests, the input gate, texture purges, effects and the
// attention wiggle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace zk {
class Action;
class EventListenerTouchOneByOne;
class FiniteTimeAction;
class Node;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace zk

namespace screen_kit {

inline constexpr float kDesignWidth = 768.0f;
inline constexpr float kDesignHeight = 1024.0f;

struct Layout {
  float w = 0, h = 0;
  float sx = 1, sy = 1;
  float avg = 1;  // (sx + sy) / 2
  // The uniform scales for frames of another shape than 3:4: `fit` keeps a
  // picture inside the frame (dialogs, pictures with text, the item lists),
  // `cover` fills the frame with it (backgrounds). Both are sx = sy at 3:4.
  float fit = 1;    // min(sx, sy)
  float cover = 1;  // max(sx, sy)
};
// From the director's window size at this moment.
Layout CurrentLayout();

// Every full screen is a new scene holding one new layer of the screen's
// class; nullptr when the layer cannot be built.
template <class ScreenLayer>
zk::Scene* SceneWithLayer() {
  ScreenLayer* layer = ScreenLayer::create();
  if (!layer) return nullptr;
  zk::Scene* scene = zk::Scene::Create();
  scene->AddChild(layer);
  return scene;
}

// A single-touch listener with `node`'s scene-graph priority: `began` decides
// whether the touch is claimed; a claimed touch has no further effect. The
// listener is returned so that a modal screen can make it swallow touches.
zk::EventListenerTouchOneByOne* ListenForTouchBegan(zk::Node* node,
                                                    std::function<bool(zk::Touch*)> began);

// A reference coordinate times a scale factor formed in double precision and
// rounded to single (for the few coordinates that carry three decimals).
inline float DoubleScaled(double reference, float scale) {
  return static_cast<float>(reference * static_cast<double>(scale));
}

// A sprite of `file` added to `parent`; nullptr (the texture cache logged the
// file) when the picture is missing, and nothing is added.
zk::Sprite* AddSprite(zk::Node* parent, const std::string& file, zk::Vec2 position, float scale_x,
                      float scale_y, int z = 0);
// A background of `file` at the window centre, filling the window in its own
// shape whatever size the picture has (cut at two edges on a frame of another
// shape than the picture's). nullptr as for AddSprite.
zk::Sprite* AddBackground(zk::Node* parent, const std::string& file, const Layout& layout);
// A particle system of `file` added to `parent`; nullptr when it cannot be read.
zk::ParticleSystem* AddParticles(zk::Node* parent, const std::string& file, zk::Vec2 position,
                                 float scale_x, float scale_y);

// Moves `node`, a child of a layer that fills the frame, inward by as much as
// its box overhangs the frame's edges; a node that fits stays where it is.
void KeepInFrame(zk::Node* node);

// Whether `point` (in the button's parent space) is inside its bounding box;
// false for a missing button.
bool Hits(const zk::Node* button, zk::Vec2 point);
// The touch in `node`'s own coordinates.
zk::Vec2 TouchInNode(const zk::Node* node, const zk::Touch* touch);

// The input gate: the engine's global event dispatcher.
void SetInputGate(bool open);
// Purges the texture cache: every texture, then optionally those no node holds.
void PurgeTextures(bool also_unused);

// An effect with no loop, pitch 1, pan 0 and gain 1.
void PlayEffect(const std::string& file);

// The attention wiggle with base scale `base`: skew by (0, 2) degrees in 0.2 s,
// back in 0.2 s, a fixed wait of a + r * u seconds (u from one fresh random
// 32-bit number, drawn now), scale to 1.05 x base and back in 0.1 s each, forever.
zk::Action* AttentionWiggle(float base, float wait_from, float wait_range);
// The wait a + r * n / 2^32 of the wiggle, in single precision.
float WiggleWait(uint32_t n, float wait_from, float wait_range);

// Scale to `factor` x `base` in `half` seconds, then back to `base` in `half` seconds.
zk::FiniteTimeAction* PressAnimation(float base, float factor, float half);

}  // namespace screen_kit
