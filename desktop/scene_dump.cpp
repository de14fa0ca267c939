#include "desktop/scene_dump.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/cover_culling.h"
#include "engine/render/program_cache.h"
#include "engine/render/program_state.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"

namespace zk::desktop {
namespace {

using nlohmann::json;

bool Drawn(const Node* node, const std::set<const Node*>& hidden) {
  for (const Node* n = node; n; n = n->GetParent()) {
    if (!n->IsVisible()) return false;
  }
  return node->GetDisplayedOpacity() > 0 && !hidden.count(node);
}

// The area of a convex polygon inside an axis-aligned rectangle
// (Sutherland-Hodgman against each edge, then the shoelace formula).
double AreaInside(std::vector<Vec2> polygon, const Rect& clip) {
  const float x0 = clip.origin.x, y0 = clip.origin.y;
  const float x1 = x0 + clip.size.width, y1 = y0 + clip.size.height;
  auto cut = [&polygon](auto inside, auto cross) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(cross(a, b));
    }
    polygon = std::move(out);
  };
  auto at_x = [](float x) {
    return [x](Vec2 a, Vec2 b) { return Vec2(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)); };
  };
  auto at_y = [](float y) {
    return [y](Vec2 a, Vec2 b) { return Vec2(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y); };
  };
  cut([x0](Vec2 p) { return p.x >= x0; }, at_x(x0));
  cut([x1](Vec2 p) { return p.x <= x1; }, at_x(x1));
  cut([y0](Vec2 p) { return p.y >= y0; }, at_y(y0));
  cut([y1](Vec2 p) { return p.y <= y1; }, at_y(y1));
  double twice = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::abs(twice) / 2;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.origin.x, b.origin.x), y0 = std::max(a.origin.y, b.origin.y);
  const float x1 = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const float y1 = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Walks the tree in the renderer's order and finds what the renderer draws
// of each node: quads dropped because an opaque picture drawn later covers
// the whole window (see HidesWholeTarget), and the parts later opaque quads
// cover cut away as each flush does (see CullCovered). What a clipping scroll
// view draws stays held with the rest, and a cover drawn under its clip hides
// only what lies inside the clip. On the way it adds up each node's drawn area: the
// pixels of what is left of its quads inside the window and any clip
// (overlaps counted as often as they are drawn). Nodes with nothing left
// count as hidden.
class CoverFinder : public Renderer {
 public:
  CoverFinder(int width, int height, bool cull_covered)
      : width_(width),
        height_(height),
        cull_covered_(cull_covered),
        clip_{Rect(0, 0, static_cast<float>(width), static_cast<float>(height))} {}

  void Walk(const Node* node) {
    if (!node->IsVisible()) return;
    auto* scroll = dynamic_cast<const ui::ScrollView*>(node);
    const bool barrier = scroll && scroll->IsClippingEnabled();
    if (barrier) clip_.push_back(Intersect(clip_.back(), scroll->ViewRectInWorld()));
    clipped_ += barrier ? 1 : 0;
    auto* mutable_node = const_cast<Node*>(node);
    mutable_node->SortChildren();
    const auto& children = node->GetChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->GetLocalZOrder() < 0; ++i) Walk(children[i]);
    drawing_ = node;
    mutable_node->Draw(*this, node->NodeToWorldTransform());
    drawing_ = nullptr;
    for (; i < children.size(); ++i) Walk(children[i]);
    clipped_ -= barrier ? 1 : 0;
    if (barrier) clip_.pop_back();
  }

  void AddQuad(const Quad& quad, const Material& material) override {
    if (clipped_ == 0 && HidesWholeTarget(quad, material, width_, height_)) DropHeld();
    std::optional<WindowBox> cover;
    if (cull_covered_) {
      const WindowBox scissor = ScissorBox(clip_.back());
      cover = HeldCover(OpaqueCover(quad, material, nullptr, 0), clipped_ > 0 ? &scissor : nullptr);
    }
    quads_.push_back(quad);
    covers_.push_back(cover);
    nodes_.push_back(drawing_);
    clips_.push_back(clip_.back());
  }

  // What the renderer would send now: what is left of the held quads.
  void Flush() override {
    shown_.clear();
    CullCovered(quads_, covers_, &shown_);
    for (const ShownPart& part : shown_) {
      // Corners bottom-left, bottom-right, top-left, top-right: around the
      // quad the order is 0, 1, 3, 2.
      const QuadVertex* v = part.quad.v;
      const Node* node = nodes_[part.source];
      drew_.insert(node);
      hidden_.erase(node);
      areas_[node] +=
          AreaInside({{v[0].x, v[0].y}, {v[1].x, v[1].y}, {v[3].x, v[3].y}, {v[2].x, v[2].y}},
                     clips_[part.source]);
    }
    DropHeld();
  }

  const std::set<const Node*>& Hidden() const { return hidden_; }
  const std::map<const Node*, double>& Areas() const { return areas_; }

 private:
  // Forgets the held quads; their nodes with nothing drawn count as hidden.
  void DropHeld() {
    for (const Node* n : nodes_) {
      if (!drew_.count(n)) hidden_.insert(n);
    }
    quads_.clear();
    covers_.clear();
    nodes_.clear();
    clips_.clear();
  }

  int width_, height_;
  bool cull_covered_;
  int clipped_ = 0;
  const Node* drawing_ = nullptr;
  std::vector<Rect> clip_;
  // Held since the last flush: each quad, its cover, its node and its clip.
  std::vector<Quad> quads_;
  std::vector<std::optional<WindowBox>> covers_;
  std::vector<const Node*> nodes_;
  std::vector<Rect> clips_;
  std::vector<ShownPart> shown_;
  std::set<const Node*> drew_;  // nodes with something left on screen
  std::set<const Node*> hidden_;
  std::map<const Node*, double> areas_;
};

struct DrawFacts {
  std::set<const Node*> hidden;
  std::map<const Node*, double> areas;
  double screen_area = 1;
};

DrawFacts FindDrawFacts(const Node* root) {
  Size size = Director::Get().GetWinSize();
  bool cull_covered = true;
  if (auto* batch = dynamic_cast<BatchRenderer*>(&Director::Get().GetRenderer())) {
    size = batch->GetSurfaceSize();
    cull_covered = batch->CullsCovered();
  }
  CoverFinder finder(static_cast<int>(size.width), static_cast<int>(size.height), cull_covered);
  finder.Walk(root);
  finder.Flush();
  return {finder.Hidden(), finder.Areas(),
          std::max(1.0, static_cast<double>(size.width) * size.height)};
}

std::string ImageOf(const Node* node) {
  if (auto* s = dynamic_cast<const Sprite*>(node)) return s->GetImageName();
  if (auto* b = dynamic_cast<const ui::Button*>(node)) return b->GetNormalImage();
  if (auto* m = dynamic_cast<const ui::MenuItemImage*>(node)) return m->GetNormalImage();
  return {};
}

void AddProgram(const Node* node, json& out) {
  auto* sprite = dynamic_cast<const Sprite*>(node);
  if (!sprite || !sprite->GetProgramState()) return;
  ProgramState* state = sprite->GetProgramState();
  out["program"] = ProgramCache::Get().KeyOf(state->GetProgram());
  json uniforms = json::object();
  for (const std::string& name : state->GetUniformNames()) {
    if (auto value = state->GetUniformValue(name)) uniforms[name] = *value;
  }
  out["uniforms"] = std::move(uniforms);
}

json DumpNodeWith(const Node* node, const DrawFacts& facts, double* total_area) {
  const std::set<const Node*>& hidden = facts.hidden;
  json out;
  out["type"] = node->TypeName();
  if (*node->ClassName()) out["class"] = node->ClassName();
  if (std::string image = ImageOf(node); !image.empty()) out["image"] = image;
  if (auto* label = dynamic_cast<const Label*>(node)) out["text"] = label->GetString();
  out["tag"] = node->GetTag();
  out["z"] = node->GetLocalZOrder();
  out["visible"] = node->IsVisible();
  out["drawn"] = Drawn(node, hidden);
  // Window pixels this node's own quads cover (its children count apart).
  auto area = facts.areas.find(node);
  const double drawn_area = out["drawn"] && area != facts.areas.end() ? area->second : 0.0;
  out["drawn_area"] = drawn_area;
  *total_area += drawn_area;
  out["opacity"] = node->GetDisplayedOpacity();
  const Affine world = node->NodeToWorldTransform();
  const Vec2 anchor = world.Apply(node->GetAnchorPointInPoints());
  out["pos"] = {anchor.x, anchor.y};
  const Size size = node->GetContentSize();
  const Rect box = world.ApplyToRect(Rect(0, 0, size.width, size.height));
  out["bbox"] = {box.origin.x, box.origin.y, box.size.width, box.size.height};
  out["scale"] = {node->GetScaleX(), node->GetScaleY()};
  out["rotation"] = node->GetRotation();
  out["actions"] = node->GetNumberOfRunningActions();
  AddProgram(node, out);
  json children = json::array();
  const_cast<Node*>(node)->SortChildren();
  for (const Node* child : node->GetChildren()) {
    children.push_back(DumpNodeWith(child, facts, total_area));
  }
  out["children"] = std::move(children);
  return out;
}

}  // namespace

json DumpNode(const Node* node) {
  // Covers are found from the root: what hides a node may lie outside its subtree.
  const Node* root = node;
  while (root->GetParent()) root = root->GetParent();
  const DrawFacts facts = FindDrawFacts(root);
  double total = 0;
  json out = DumpNodeWith(node, facts, &total);
  out["drawn_area_total"] = total;
  out["drawn_area_screens"] = total / facts.screen_area;
  return out;
}

json DumpRunningScene() {
  const Scene* scene = Director::Get().GetRunningScene();
  return scene ? DumpNode(scene) : json();
}

}  // namespace zk::desktop
