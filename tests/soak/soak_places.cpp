/*
 * Turns a node tree into the list of places where a touch may have an effect. Walker goes down
 * from the root, parents before children, and passes along a clip rectangle that starts as the
 * window and shrinks at clipping scroll views. Each node that qualifies is cut to that clip and
 * appended, so the list order follows the walk. PlaceWeight supplies the relative preference by
 * which a place can later be picked.
 */
#include "tests/soak/soak_places.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget.h"

namespace soak {
namespace {

// A sprite smaller than this share of the window counts as a tool or button.
constexpr double kSmallSpriteShare = 0.15;

// An overlap under one pixel either way counts as none and leaves out untouched: spans 0 to 100
// and 99.5 to 200 share only 0.5. Separate rectangles give a negative span and fail the same test.
bool Intersect(const zk::Rect& a, const zk::Rect& b, zk::Rect* out) {
  const float x0 = std::max(a.MinX(), b.MinX());
  const float y0 = std::max(a.MinY(), b.MinY());
  const float x1 = std::min(a.MaxX(), b.MaxX());
  const float y1 = std::min(a.MaxY(), b.MaxY());
  if (x1 - x0 < 1 || y1 - y0 < 1) return false;
  *out = zk::Rect(x0, y0, x1 - x0, y1 - y0);
  return true;
}

zk::Rect WorldRect(const zk::Node* node) {
  const zk::Size s = node->GetContentSize();
  return node->NodeToWorldTransform().ApplyToRect(zk::Rect(0, 0, s.width, s.height));
}

// An empty class name falls back to the engine's type name.
std::string TypeOf(const zk::Node* node) {
  return *node->ClassName() ? node->ClassName() : node->TypeName();
}

class Walker {
 public:
  explicit Walker(zk::Size window) : window_(0, 0, window.width, window.height) {}

  void Visit(const zk::Node* node, const zk::Rect& clip) {
    // A hidden node drops its whole subtree, even children that are themselves marked visible.
    if (!node->IsVisible()) return;
    if (auto* scroll = dynamic_cast<const zk::ui::ScrollView*>(node)) {
      zk::Rect view;
      // A scroll view outside the clip ends the walk here for its children too, whether or not it
      // clips them.
      if (!Intersect(clip, scroll->ViewRectInWorld(), &view)) return;
      if (scroll->CanClaim()) Add(PlaceKind::kScrollView, view, node);
      // Without clipping, children may show beyond the view, so they keep the outer clip.
      const zk::Rect inner_clip = scroll->IsClippingEnabled() ? view : clip;
      for (const zk::Node* child : node->GetChildren()) Visit(child, inner_clip);
      return;
    }
    // Widgets and menu items are one place each; their images are parts.
    if (auto* button = dynamic_cast<const zk::ui::Button*>(node)) {
      // A button that cannot claim a touch adds no place, and its children are still skipped.
      if (button->CanClaim()) {
        const bool in_list = zk::ui::ScrollView::EnclosingScrollView(node) != nullptr;
        AddClipped(in_list ? PlaceKind::kThumbnail : PlaceKind::kButton, node, clip);
      }
      return;
    }
    if (auto* slider = dynamic_cast<const zk::ui::Slider*>(node)) {
      if (slider->CanClaim()) AddClipped(PlaceKind::kSlider, node, clip);
      return;
    }
    if (auto* item = dynamic_cast<const zk::ui::MenuItem*>(node)) {
      if (item->IsEnabled()) AddClipped(PlaceKind::kMenuItem, node, clip);
      return;
    }
    // A fully transparent sprite is no place itself, but its children are visited below.
    if (dynamic_cast<const zk::Sprite*>(node) && node->GetDisplayedOpacity() > 0) {
      const zk::Rect r = WorldRect(node);
      // The share uses the sprite's full size, not the part left after clipping. In a 768 x 1024
      // window, 300 x 300 is about 0.114 and small; 400 x 300 is about 0.153 and is not.
      const double share = static_cast<double>(r.size.width) * r.size.height /
                           (static_cast<double>(window_.size.width) * window_.size.height);
      AddClipped(share < kSmallSpriteShare ? PlaceKind::kSmallSprite : PlaceKind::kSprite, node,
                 clip);
    }
    for (const zk::Node* child : node->GetChildren()) Visit(child, clip);
  }

  // Moves the list out, so it is taken once, after the walk.
  std::vector<Place> Take() { return std::move(places_); }
  const zk::Rect& Window() const { return window_; }

 private:
  void AddClipped(PlaceKind kind, const zk::Node* node, const zk::Rect& clip) {
    zk::Rect r;
    if (Intersect(WorldRect(node), clip, &r)) Add(kind, r, node);
  }
  void Add(PlaceKind kind, const zk::Rect& r, const zk::Node* node) {
    places_.push_back({kind, r, node->GetTag(), TypeOf(node)});
  }

  zk::Rect window_;
  std::vector<Place> places_;
};

}  // namespace

const char* PlaceKindName(PlaceKind kind) {
  switch (kind) {
    case PlaceKind::kButton:
      return "button";
    case PlaceKind::kThumbnail:
      return "thumbnail";
    case PlaceKind::kMenuItem:
      return "menu item";
    case PlaceKind::kSlider:
      return "slider";
    case PlaceKind::kScrollView:
      return "scroll view";
    case PlaceKind::kSmallSprite:
      return "small sprite";
    case PlaceKind::kSprite:
      return "sprite";
  }
  return "?";
}

// Weights count relative to their sum: with one button and one large sprite the button is picked 4
// times in 4.3, about 93%.
double PlaceWeight(PlaceKind kind) {
  switch (kind) {
    case PlaceKind::kButton:
    case PlaceKind::kThumbnail:
    case PlaceKind::kMenuItem:
    case PlaceKind::kSlider:
      return 4.0;
    case PlaceKind::kSmallSprite:
      return 2.0;
    case PlaceKind::kScrollView:
      return 1.0;
    case PlaceKind::kSprite:
      return 0.3;
  }
  return 0;
}

// A null root, as when no scene runs, gives an empty list.
std::vector<Place> FindPlaces(const zk::Node* root, zk::Size window) {
  Walker walker(window);
  if (root) walker.Visit(root, walker.Window());
  return walker.Take();
}

}  // namespace soak
