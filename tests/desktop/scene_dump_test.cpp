#include "desktop/scene_dump.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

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

formats::Image Solid(uint8_t alpha) {
  return {8, 8, std::vector<uint8_t>(8 * 8 * 4, alpha)};
}

// An opaque picture over the whole window hides what was drawn before it;
// the dump says so, and only for those nodes.
TEST(SceneDumpTest, NodesUnderAWholeWindowOpaquePictureAreNotDrawn) {
  struct Case {
    const char* name;
    uint8_t cover_alpha;
    float cover_scale;
    bool hides;
  } cases[] = {
      {"opaque cover", 255, 128, true},
      {"translucent cover", 254, 128, false},
      {"cover short of the window", 255, 64, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Director::Reset();
    Director::Get().SetWinSize({768, 1024});
    RefPtr<Texture> cover_picture = Texture::CreateWithImage(Solid(c.cover_alpha));
    RefPtr<Texture> dot = Texture::CreateWithImage(Solid(100));
    ASSERT_TRUE(cover_picture && dot);
    Scene* scene = Scene::Create();
    Node* group = Node::Create();
    group->AddChild(Sprite::CreateWithTexture(dot.Get()));
    scene->AddChild(group);  // an empty node holding a hidden sprite
    Sprite* cover = Sprite::CreateWithTexture(cover_picture.Get());
    cover->SetAnchorPoint({0, 0});
    cover->SetScale(c.cover_scale);
    scene->AddChild(cover);
    Sprite* above = Sprite::CreateWithTexture(dot.Get());
    above->SetPosition(100, 100);
    scene->AddChild(above);
    Sprite* under = Sprite::CreateWithTexture(dot.Get());
    scene->AddChild(under, -1);  // drawn before everything
    Director::Get().RunWithScene(scene);
    Director::Get().MainLoop(1.0f / 60);

    nlohmann::json dump = DumpRunningScene();
    const auto& children = dump["children"];
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0]["drawn"], !c.hides);                 // under, z -1
    EXPECT_EQ(children[1]["drawn"], true);                     // the group draws nothing itself
    EXPECT_EQ(children[1]["children"][0]["drawn"], !c.hides);  // its sprite
    EXPECT_EQ(children[2]["drawn"], true);                     // the cover
    EXPECT_EQ(children[3]["drawn"], true);                     // above it
  }
  Director::Reset();
}

}  // namespace
}  // namespace zk::desktop
