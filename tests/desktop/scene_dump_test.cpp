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
  return {8, 8, std::vector<uint8_t>(size_t{8} * 8 * 4, alpha)};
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

// Each node's drawn area is the window pixels its quad covers: only the
// visible part of its picture, cut at the window's edge; a hidden node adds
// nothing. The root carries the total, also in windows' worth.
TEST(SceneDumpTest, DrawnAreaCountsTheVisiblePartInsideTheWindow) {
  Director::Reset();
  Director::Get().SetWinSize({768, 1024});
  // 8 x 8, visible only in the middle 4 x 4: drawn with the filter's pixel
  // around it, 6 x 6 of its pixels.
  formats::Image picture = Solid(0);
  for (int y = 2; y < 6; ++y) {
    for (int x = 2; x < 6; ++x) picture.rgba[(static_cast<size_t>(y) * 8 + x) * 4 + 3] = 255;
  }
  RefPtr<Texture> texture = Texture::CreateWithImage(picture);
  ASSERT_TRUE(texture);
  struct Case {
    const char* name;
    Vec2 position;
    float rotation;
    bool visible;
    double area;
  } cases[] = {
      {"inside", {100, 100}, 0, true, 60.0 * 60},
      {"half off the left edge", {0, 500}, 0, true, 30.0 * 60},
      {"turned", {400, 400}, 45, true, 60.0 * 60},
      {"hidden", {200, 200}, 0, false, 0},
  };
  Scene* scene = Scene::Create();
  for (const Case& c : cases) {
    Sprite* sprite = Sprite::CreateWithTexture(texture.Get());
    sprite->SetPosition(c.position);
    sprite->SetScale(10);
    sprite->SetRotation(c.rotation);
    sprite->SetVisible(c.visible);
    scene->AddChild(sprite);
  }
  Director::Get().RunWithScene(scene);
  Director::Get().MainLoop(1.0f / 60);

  nlohmann::json dump = DumpRunningScene();
  double total = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(dump["children"][i]["drawn_area"].get<double>(), cases[i].area, 0.5);
    total += cases[i].area;
  }
  EXPECT_NEAR(dump["drawn_area_total"].get<double>(), total, 1);
  EXPECT_NEAR(dump["drawn_area_screens"].get<double>(), total / (768.0 * 1024), 1e-5);
  Director::Reset();
}

// What an opaque picture drawn later covers is not drawn, as the renderer
// cuts it away: the node beneath counts only what shows around the cover, a
// node wholly beneath it counts nothing and is not drawn.
TEST(SceneDumpTest, DrawnAreaLeavesOutWhatALaterOpaquePictureCovers) {
  Director::Reset();
  Director::Get().SetWinSize({768, 1024});
  RefPtr<Texture> translucent = Texture::CreateWithImage(Solid(128));
  RefPtr<Texture> opaque = Texture::CreateWithImage(Solid(255));
  ASSERT_TRUE(translucent && opaque);
  struct Placed {
    Texture* texture;
    Vec2 position;
    float scale;
  } placed[] = {
      {translucent.Get(), {100, 100}, 20},  // 160 x 160 from (20, 20)
      {translucent.Get(), {140, 100}, 4},   // 32 x 32 inside the cover
      {opaque.Get(), {140, 100}, 10},       // 80 x 80 from (100, 60)
  };
  Scene* scene = Scene::Create();
  for (const Placed& p : placed) {
    Sprite* sprite = Sprite::CreateWithTexture(p.texture);
    sprite->SetPosition(p.position);
    sprite->SetScale(p.scale);
    scene->AddChild(sprite);
  }
  Director::Get().RunWithScene(scene);
  Director::Get().MainLoop(1.0f / 60);

  const nlohmann::json dump = DumpRunningScene();
  const auto& children = dump["children"];
  ASSERT_EQ(children.size(), 3u);
  // The cover reaches 80 x 80 into the lower picture's right side.
  EXPECT_NEAR(children[0]["drawn_area"].get<double>(), 160.0 * 160 - 80.0 * 80, 0.5);
  EXPECT_EQ(children[0]["drawn"], true);
  EXPECT_EQ(children[1]["drawn_area"].get<double>(), 0.0);
  EXPECT_EQ(children[1]["drawn"], false);
  EXPECT_NEAR(children[2]["drawn_area"].get<double>(), 80.0 * 80, 0.5);
  EXPECT_NEAR(dump["drawn_area_total"].get<double>(), 160.0 * 160, 1);
  Director::Reset();
}

}  // namespace
}  // namespace zk::desktop
