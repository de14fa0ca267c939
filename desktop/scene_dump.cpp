#include "desktop/scene_dump.h"

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/render/program_cache.h"
#include "engine/render/program_state.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"

namespace zk::desktop {
namespace {

using nlohmann::json;

bool Drawn(const Node* node) {
  for (const Node* n = node; n; n = n->GetParent()) {
    if (!n->IsVisible()) return false;
  }
  return node->GetDisplayedOpacity() > 0;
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

}  // namespace

json DumpNode(const Node* node) {
  json out;
  out["type"] = node->TypeName();
  if (*node->ClassName()) out["class"] = node->ClassName();
  if (std::string image = ImageOf(node); !image.empty()) out["image"] = image;
  if (auto* label = dynamic_cast<const Label*>(node)) out["text"] = label->GetString();
  out["tag"] = node->GetTag();
  out["z"] = node->GetLocalZOrder();
  out["visible"] = node->IsVisible();
  out["drawn"] = Drawn(node);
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
  for (const Node* child : node->GetChildren()) children.push_back(DumpNode(child));
  out["children"] = std::move(children);
  return out;
}

json DumpRunningScene() {
  const Scene* scene = Director::Get().GetRunningScene();
  return scene ? DumpNode(scene) : json();
}

}  // namespace zk::desktop
