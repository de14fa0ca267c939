/*
 * Tints a sprite button while a finger is on it. Attach registers one listener on the screen,
 * whose callbacks share a map from touch id to Press: a touch that begins on a button adds an
 * entry, moves switch the shade, and the end or cancellation sets the recorded colour and drops
 * the entry.
 */
#include "Classes/PressedLook.h"

#include <map>
#include <memory>
#include <utility>

#include "Classes/ScreenKit.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/touch.h"
#include "engine/ui/pressed_shade.h"
#include "engine/ui/widget.h"

namespace pressed_look {
namespace {

struct Press {
  zk::RefPtr<zk::Node> button;
  zk::Color3B colour;  // what it had before
};

bool Pressable(const zk::Node* button) {
  // The parent is required because Under converts the touch into the parent's space, where the
  // button's bounding box is measured.
  return button && zk::ui::IsVisibleInTree(button) && button->GetDisplayedOpacity() > 0 &&
         button->GetParent();
}

bool Under(const zk::Node* button, const zk::Touch* touch) {
  return screen_kit::Hits(button, screen_kit::TouchInNode(button->GetParent(), touch));
}

void Shade(Press& press, bool pressed) {
  press.button->SetColor(pressed ? zk::ui::kPressedShade : press.colour);
}

}  // namespace

// Pass the buttons in drawing order, bottom first: where two overlap, the later one takes the
// press.
void Attach(zk::Node* screen, std::vector<zk::Node*> buttons) {
  if (!screen) return;
  std::erase(buttons, nullptr);
  // One press per finger.
  auto presses = std::make_shared<std::map<int, Press>>();
  zk::EventListenerTouchOneByOne* touches = zk::EventListenerTouchOneByOne::Create();
  touches->on_touch_began = [buttons = std::move(buttons), presses](zk::Touch* touch, zk::Event*) {
    // The button drawn last is on top: asked first.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
      zk::Node* button = *it;
      if (!Pressable(button) || !Under(button, touch)) continue;
      Press& press =
          (*presses)[touch->GetId()] = {zk::RefPtr<zk::Node>(button), button->GetColor()};
      Shade(press, true);
      return true;
    }
    return false;
  };
  touches->on_touch_moved = [presses](zk::Touch* touch, zk::Event*) {
    auto it = presses->find(touch->GetId());
    // Sliding off sets the recorded colour but keeps the entry, so sliding back on shades the
    // button again.
    if (it != presses->end()) Shade(it->second, Under(it->second.button.Get(), touch));
  };
  auto lift = [presses](zk::Touch* touch, zk::Event*) {
    auto it = presses->find(touch->GetId());
    if (it == presses->end()) return;
    Shade(it->second, false);
    presses->erase(it);
  };
  touches->on_touch_ended = lift;
  // A cancelled touch needs the same clean-up, or its entry would linger and the button could stay
  // shaded.
  touches->on_touch_cancelled = lift;
  zk::Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(touches, screen);
}

}  // namespace pressed_look
