#include "desktop/scene_dump.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"

namespace zk::desktop {
namespace {

TEST(SceneDumpTest, NodesCarryPlacementVisibilityAndChildren) {
  Director::Reset();
  Director::Get().SetWinSize({768, 1024});
  Scene* scene = Scene::Create();
  Layer* layer = Layer::Create();
  scene->AddChild(layer);
  Sprite* sprite = Sprite::Create();
  sprite->SetContentSize({100, 50});
  sprite->SetAnchorPoint({0.5f, 0.5f});
  sprite->SetPosition({200, 300});
  sprite->SetScale(2);
  sprite->SetTag(7);
  layer->AddChild(sprite, 3);
  Node* hidden = Node::Create();
  hidden->SetVisible(false);
  Node* under_hidden = Node::Create();
  hidden->AddChild(under_hidden);
  layer->AddChild(hidden, -1);
  Director::Get().RunWithScene(scene);
  Director::Get().MainLoop(1.0f / 60);

  nlohmann::json dump = DumpRunningScene();
  EXPECT_EQ(dump["type"], "Scene");
  const auto& l = dump["children"][0];
  EXPECT_EQ(l["type"], "Layer");
  ASSERT_EQ(l["children"].size(), 2u);
  const auto& h = l["children"][0];  // z -1 first
  EXPECT_EQ(h["visible"], false);
  EXPECT_EQ(h["children"][0]["visible"], true);
  EXPECT_EQ(h["children"][0]["drawn"], false);
  const auto& s = l["children"][1];
  EXPECT_EQ(s["type"], "Sprite");
  EXPECT_EQ(s["tag"], 7);
  EXPECT_EQ(s["z"], 3);
  EXPECT_EQ(s["pos"], (nlohmann::json{200.0, 300.0}));
  EXPECT_EQ(s["bbox"], (nlohmann::json{100.0, 250.0, 200.0, 100.0}));
  EXPECT_EQ(s["drawn"], true);
  EXPECT_EQ(s["actions"], 0);
  Director::Reset();
}

}  // namespace
}  // namespace zk::desktop
