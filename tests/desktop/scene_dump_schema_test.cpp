// Every node type the game uses, dumped: each node carries the common fields
// with the right types, and each type its own (image, text, program).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "Classes/HueManger.h"
#include "desktop/scene_dump.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/file_utils.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "skeleton/skeleton_animation.h"

namespace zk::desktop {
namespace {

using nlohmann::json;

class DumpSchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::Reset();
    Director::Get().SetWinSize({768, 1024});
    FileUtils::Get().SetSearchPaths({ZK_ASSET_DIR});
  }
  void TearDown() override {
    Director::Reset();
    TextureCache::Get().RemoveAllTextures();
    FileUtils::Get().SetSearchPaths({});
  }
};

void ForEachNode(const json& node, const std::function<void(const json&)>& fn) {
  fn(node);
  for (const json& child : node["children"]) ForEachNode(child, fn);
}

TEST_F(DumpSchemaTest, EveryNodeTypeCarriesItsFields) {
  Scene* scene = Scene::Create();
  Layer* layer = Layer::Create();
  scene->AddChild(layer);
  layer->AddChild(LayerColor::Create({0, 0, 0, 128}, 100, 100));
  Sprite* hued = Sprite::Create("bg_ (1).jpg");
  ASSERT_NE(hued, nullptr);
  HueManger* hue = HueManger::create();
  hued->SetProgramState(hue->getHueGLProgramState(90));
  layer->AddChild(hued);
  layer->AddChild(Label::CreateWithSystemFont("Loading...", "Arial", 50));
  ParticleSystem* particles = ParticleSystem::Create("Sparkling.plist");
  ASSERT_NE(particles, nullptr);
  layer->AddChild(particles);
  ui::Button* button = ui::Button::Create("thumb_dress_ (1).png", "thumb_dress_ (1).png");
  ui::ScrollView* scroll = ui::ScrollView::Create();
  scroll->SetContentSize({200, 400});
  scroll->AddChild(button);
  layer->AddChild(scroll);
  layer->AddChild(
      ui::Slider::Create("hue_slider.png", "hue_slider.png", "hue_slider_scroll_btn_normal.png"));
  layer->AddChild(ui::Menu::Create({ui::MenuItemImage::Create(
      "btn_game_settings_normal.png", "btn_game_settings_normal.png", nullptr)}));
  auto* doll =
      skel::SkeletonAnimation::CreateWithFiles("Zelki_char_ps.json", "Zelki_char_ps.atlas", 1.0f);
  ASSERT_NE(doll, nullptr);
  layer->AddChild(doll);
  Director::Get().RunWithScene(scene);
  Director::Get().MainLoop(1.0f / 60);

  const json dump = DumpRunningScene();
  std::set<std::string> types;
  ForEachNode(dump, [&](const json& n) {
    const std::string type = n.at("type");
    types.insert(type);
    EXPECT_TRUE(n.at("tag").is_number_integer()) << type;
    EXPECT_TRUE(n.at("z").is_number_integer()) << type;
    EXPECT_TRUE(n.at("visible").is_boolean()) << type;
    EXPECT_TRUE(n.at("drawn").is_boolean()) << type;
    EXPECT_TRUE(n.at("opacity").is_number()) << type;
    EXPECT_EQ(n.at("pos").size(), 2u) << type;
    EXPECT_EQ(n.at("bbox").size(), 4u) << type;
    EXPECT_EQ(n.at("scale").size(), 2u) << type;
    EXPECT_TRUE(n.at("rotation").is_number()) << type;
    EXPECT_TRUE(n.at("actions").is_number_integer()) << type;
    EXPECT_TRUE(n.at("children").is_array()) << type;
    if (type == "Label") {
      EXPECT_EQ(n.at("text"), "Loading...");
    }
    if (type == "Button") {
      EXPECT_EQ(n.at("image"), "thumb_dress_ (1).png");
    }
    if (n.contains("program")) {
      EXPECT_EQ(n.at("program"), "hue_program");
      EXPECT_EQ(n.at("uniforms").at("u_hue").size(), 9u);
      EXPECT_EQ(n.at("image"), "bg_ (1).jpg");
    }
  });
  for (const char* type : {"Scene", "Layer", "LayerColor", "Sprite", "Label", "ParticleSystem",
                           "Button", "ScrollView", "Slider", "Menu", "MenuItemImage", "Skeleton"}) {
    EXPECT_TRUE(types.count(type)) << "no " << type << " in the dump";
  }
  // The hue sprite's uniform is the manager's matrix at 90 degrees: the
  // diagonal is one third.
  bool found = false;
  ForEachNode(dump, [&](const json& n) {
    if (!n.contains("program")) return;
    found = true;
    EXPECT_NEAR(n["uniforms"]["u_hue"][0].get<double>(), 1.0 / 3, 1e-4);
  });
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace zk::desktop
