#include "desktop/scene_dump.h"

#include <set>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/render/batch_renderer.h"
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

// Walks the tree in the renderer's order and finds the nodes whose quads the
// renderer drops because an opaque picture drawn later covers the whole
// window (see HidesWholeTarget). A clipping scroll view flushes what is held
// before it, and nothing drawn under its clip hides anything.
class CoverFinder : public Renderer {
 public:
  CoverFinder(int width, int height) : width_(width), height_(height) {}

  void Walk(const Node* node) {
    if (!node->IsVisible()) return;
    auto* scroll = dynamic_cast<const ui::ScrollView*>(node);
    const bool barrier = scroll && scroll->IsClippingEnabled();
    if (barrier) held_.clear();
    clipped_ += barrier ? 1 : 0;
    auto* mutable_node = const_cast<Node*>(node);
    mutable_node->SortChildren();
    const auto& children = node->GetChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->GetLocalZOrder() < 0; ++i) Walk(children[i]);
    drew_ = false;
    mutable_node->Draw(*this, node->NodeToWorldTransform());
    if (drew_) held_.push_back(node);
    for (; i < children.size(); ++i) Walk(children[i]);
    clipped_ -= barrier ? 1 : 0;
    if (barrier) held_.clear();
  }

  void AddQuad(const Quad& quad, const Material& material) override {
    if (clipped_ == 0 && HidesWholeTarget(quad, material, width_, height_)) {
      hidden_.insert(held_.begin(), held_.end());
      held_.clear();
    }
    drew_ = true;
  }

  const std::set<const Node*>& Hidden() const { return hidden_; }

 private:
  int width_, height_;
  int clipped_ = 0;
  bool drew_ = false;
  std::vector<const Node*> held_;
  std::set<const Node*> hidden_;
};

std::set<const Node*> HiddenByCover(const Node* root) {
  Size size = Director::Get().GetWinSize();
  if (auto* batch = dynamic_cast<BatchRenderer*>(&Director::Get().GetRenderer())) {
    size = batch->GetSurfaceSize();
  }
  CoverFinder finder(static_cast<int>(size.width), static_cast<int>(size.height));
  finder.Walk(root);
  return finder.Hidden();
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

json DumpNodeWith(const Node* node, const std::set<const Node*>& hidden) {
  json out;
  out["type"] = node->TypeName();
  if (*node->ClassName()) out["class"] = node->ClassName();
  if (std::string image = ImageOf(node); !image.empty()) out["image"] = image;
  if (auto* label = dynamic_cast<const Label*>(node)) out["text"] = label->GetString();
  out["tag"] = node->GetTag();
  out["z"] = node->GetLocalZOrder();
  out["visible"] = node->IsVisible();
  out["drawn"] = Drawn(node, hidden);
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
  for (const Node* child : node->GetChildren()) children.push_back(DumpNodeWith(child, hidden));
  out["children"] = std::move(children);
  return out;
}

}  // namespace

json DumpNode(const Node* node) {
  // Covers are found from the root: what hides a node may lie outside its subtree.
  const Node* root = node;
  while (root->GetParent()) root = root->GetParent();
  return DumpNodeWith(node, HiddenByCover(root));
}

json DumpRunningScene() {
  const Scene* scene = Director::Get().GetRunningScene();
  return scene ? DumpNode(scene) : json();
}

}  // namespace zk::desktop
