#include "Classes/DrawnAgain.h"

#include "engine/ui/widget.h"

DrawnAgain* DrawnAgain::create(zk::Sprite* sprite) {
  if (!sprite) return nullptr;
  return zk::CreateWith<DrawnAgain>([sprite](DrawnAgain* node) {
    node->sprite_ = zk::RefPtr<zk::Sprite>(sprite);
    return node->Init();
  });
}

void DrawnAgain::Draw(zk::Renderer& renderer, const zk::Affine& /*world*/) {
  zk::Sprite* sprite = sprite_.Get();
  // The sprite was visited earlier in this frame, so its cached transform and
  // displayed colour are this frame's.
  if (!sprite->IsRunning() || !zk::ui::IsVisibleInTree(sprite) ||
      sprite->GetDisplayedOpacity() == 0) {
    return;
  }
  sprite->Draw(renderer, sprite->CachedWorldTransform());
}
