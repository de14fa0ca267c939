#include "engine/ui/menu.h"

#include <vector>

#include "tests/ui/ui_fixture.h"

namespace zk::ui {
namespace {

class MenuTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Picture("on.png", 80, 80);
    Picture("off.png", 80, 80);
    Picture("item.png", 80, 80);
    Picture("item_sel.png", 80, 80);
  }
};

TEST_F(MenuTest, ItemCallbackRunsWhenTheTouchEndsOnTheSameItem) {
  int calls = 0;
  auto* item = MenuItemImage::Create("item.png", "item_sel.png", [&](Ref*) { ++calls; });
  item->SetPosition({100, 100});
  auto* other = MenuItemImage::Create("item.png", "item.png", [&](Ref*) { calls += 100; });
  other->SetPosition({300, 100});
  layer_->AddChild(Menu::Create({item, other}));

  Down({100, 100});
  EXPECT_TRUE(item->IsSelected());
  Up({100, 100});
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(item->IsSelected());

  Down({100, 100});
  Move({300, 100});
  Up({300, 100});  // ends on another item: neither runs
  EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, DisabledHiddenAndZeroScaleItemsIgnoreTaps) {
  int calls = 0;
  auto* item = MenuItemImage::Create("item.png", "item_sel.png", [&](Ref*) { ++calls; });
  item->SetPosition({100, 100});
  layer_->AddChild(Menu::Create({item}));
  item->SetEnabled(false);
  Tap({100, 100});
  item->SetEnabled(true);
  item->SetVisible(false);
  Tap({100, 100});
  item->SetVisible(true);
  item->SetScale(0);
  Tap({100, 100});
  EXPECT_EQ(calls, 0);
  item->SetScale(1);
  Tap({100, 100});
  EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, ToggleSwitchesToItsNextStateBeforeTheCallback) {
  std::vector<unsigned> seen;
  MenuItemToggle* toggle = nullptr;
  toggle = MenuItemToggle::Create(
      {MenuItemImage::Create("on.png", "on.png", nullptr),
       MenuItemImage::Create("off.png", "off.png", nullptr)},
      [&](Ref*) { seen.push_back(toggle->GetSelectedIndex()); }, /*first_index=*/1);
  toggle->SetPosition({200, 200});
  layer_->AddChild(Menu::Create({toggle}));
  EXPECT_EQ(toggle->GetSelectedIndex(), 1u);
  EXPECT_EQ(static_cast<MenuItemImage*>(toggle->GetSelectedItem())->GetNormalImage(), "off.png");
  Tap({200, 200});
  Tap({200, 200});
  Tap({200, 200});
  EXPECT_EQ(seen, (std::vector<unsigned>{0, 1, 0}));
  // Only the shown item is a child.
  EXPECT_EQ(toggle->GetChildren().size(), 1u);
}

TEST_F(MenuTest, OpacityCascadesToTheItemImages) {
  auto* item = MenuItemImage::Create("item.png", "item_sel.png", nullptr);
  Menu* menu = Menu::Create({item});
  layer_->AddChild(menu);
  item->SetOpacity(0);
  for (Node* image : item->GetChildren()) EXPECT_EQ(image->GetDisplayedOpacity(), 0);
  item->SetOpacity(255);
  menu->SetOpacity(128);
  for (Node* image : item->GetChildren()) EXPECT_EQ(image->GetDisplayedOpacity(), 128);
}

TEST_F(MenuTest, CodeCanPutAnItemIntoItsSelectedState) {
  auto* item = MenuItemImage::Create("item.png", "item_sel.png", nullptr);
  layer_->AddChild(Menu::Create({item}));
  item->Selected();
  const auto& images = item->GetChildren();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_FALSE(images[0]->IsVisible());  // normal
  EXPECT_TRUE(images[1]->IsVisible());   // selected
}

}  // namespace
}  // namespace zk::ui
