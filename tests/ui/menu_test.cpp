/*
 * Exercises menus through simulated touches: plain image items, toggles and the look of an item
 * while pressed. Items are created with a callback, placed, and handed to a menu on the fixture's
 * layer; the menu then turns touches into selection and callbacks. The tests read the result from
 * counters filled by the callbacks and from the items' child nodes, where the pictures live.
 * Selection by touch and selection by code are checked apart, since they look different.
 */
#include "engine/ui/menu.h"

#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/pressed_shade.h"
#include "tests/ui/ui_fixture.h"

namespace zk::ui {
namespace {

class MenuTest : public testing::UiTest {
 protected:
  // The base class sets up first, as the pictures belong to its fixture. They are registered
  // before any test creates an item from them.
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
  // Adds 100 and not 1, so the total tells which callback ran: a wrong call on the second item
  // would give 101.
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

// Each obstacle is lifted before the next is set, so each tap tests one alone. The last tap shows
// that the item does react when nothing stands in its way.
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
  // Declared ahead of Create because the callback reads it by reference. It is assigned before the
  // first tap, so the callback never sees the null.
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
  // From index 1 the first tap wraps round to 0, then come 1 and 0 again. The callback records the
  // index itself, so a switch made after it would give 1, 0, 1.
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
  // Opacities multiply down the tree. The item has to be opaque again first, or the menu's 128
  // would still come out as 0; now it is 128 * 255 / 255 = 128.
  item->SetOpacity(255);
  menu->SetOpacity(128);
  for (Node* image : item->GetChildren()) EXPECT_EQ(image->GetDisplayedOpacity(), 128);
}

// No touch is involved. Both pictures stay children all the time, normal first and selected
// second, and selecting only swaps which one is visible. The size is asserted before the two are
// indexed.
TEST_F(MenuTest, CodeCanPutAnItemIntoItsSelectedState) {
  auto* item = MenuItemImage::Create("item.png", "item_sel.png", nullptr);
  layer_->AddChild(Menu::Create({item}));
  item->Selected();
  const auto& images = item->GetChildren();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_FALSE(images[0]->IsVisible());  // normal
  EXPECT_TRUE(images[1]->IsVisible());   // selected
}

// The colour of the picture an item (or a toggle's current item) shows.
Color3B ShownColour(const Node* item) {
  // The first visible child decides. An item's child is a sprite, which gives the colour directly;
  // a toggle's child is an item, so the search goes one level further down. Black means nothing is
  // shown and can't pass for the white of an unshaded picture.
  for (const Node* child : item->GetChildren()) {
    if (!child->IsVisible()) continue;
    if (const auto* sprite = dynamic_cast<const Sprite*>(child)) return sprite->GetDisplayedColor();
    return ShownColour(child);
  }
  return Color3B::Black();
}

// Puts three kinds of item side by side, 200 pixels apart. Shading marks a press where the picture
// alone would not change, so the item with its own selected picture stays white.
TEST_F(MenuTest, AnItemIsShadedOnlyWhileAFingerIsOnItAndCodeSelectionIsNotAPress) {
  int calls = 0;
  auto* plain = MenuItemImage::Create("item.png", "item.png", [&](Ref*) { ++calls; });
  plain->SetPosition({100, 100});
  auto* own = MenuItemImage::Create("item.png", "item_sel.png", [&](Ref*) { ++calls; });
  own->SetPosition({300, 100});
  auto* toggle = MenuItemToggle::Create({MenuItemImage::Create("on.png", "on.png", {}),
                                         MenuItemImage::Create("off.png", "off.png", {})},
                                        [&](Ref*) { ++calls; });
  toggle->SetPosition({500, 100});
  layer_->AddChild(Menu::Create({plain, own, toggle}));

  struct Case {
    const char* name;
    MenuItem* item;
    Vec2 at;
    Color3B while_down;
  };
  const Case cases[] = {{"same picture", plain, {100, 100}, kPressedShade},
                        {"own selected picture", own, {300, 100}, Color3B::White()},
                        {"toggle", toggle, {500, 100}, kPressedShade}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three items share one counter, so each round compares with its value at the start.
    const int before = calls;
    EXPECT_EQ(ShownColour(c.item), Color3B::White());
    Down(c.at);
    EXPECT_TRUE(c.item->IsPressed());
    EXPECT_EQ(ShownColour(c.item), c.while_down);
    // Moves straight up. An 80-pixel item centred at y 100 ends at 140, so 400 is well off it and
    // touches no neighbour on the way.
    Move({c.at.x, 400});
    EXPECT_EQ(ShownColour(c.item), Color3B::White());
    Move(c.at);
    EXPECT_EQ(ShownColour(c.item), c.while_down);
    Up(c.at);
    EXPECT_FALSE(c.item->IsPressed());
    EXPECT_EQ(ShownColour(c.item), Color3B::White());
    // Leaving and coming back does not cancel the touch: the release on the item runs the callback
    // once.
    EXPECT_EQ(calls, before + 1);
  }
  // The toggle moved on to its second state, which shows unshaded too.
  EXPECT_EQ(toggle->GetSelectedIndex(), 1u);
  // Selected by code (an open bar's settings button) is a state, not a press.
  plain->Selected();
  EXPECT_EQ(ShownColour(plain), Color3B::White());
}

}  // namespace
}  // namespace zk::ui
