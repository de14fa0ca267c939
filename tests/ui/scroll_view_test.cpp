#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/ui/button.h"
#include "tests/ui/ui_fixture.h"

namespace zk::ui {
namespace {

// A 200 x 400 view at (100, 100) holding an 1200-high container.
class ScrollViewTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Picture("thumb.png", 100, 100);
    view_ = ScrollView::Create();
    view_->SetContentSize({200, 400});
    view_->SetPosition({100, 100});
    view_->SetInnerContainerSize({200, 1200});
    layer_->AddChild(view_);
  }
  Button* AddButton(Vec2 pos_in_container) {
    Button* b = Button::Create("thumb.png", "thumb.png", "thumb.png");
    b->SetPosition(pos_in_container);
    b->AddClickEventListener([this](Ref*) { ++clicks_; });
    view_->AddChild(b, 100);
    return b;
  }
  ScrollView* view_ = nullptr;
  int clicks_ = 0;
};

TEST_F(ScrollViewTest, ResizingKeepsTheTopEdgeWhereItWas) {
  // A new container starts top-aligned.
  EXPECT_FLOAT_EQ(view_->GetInnerY(), 400 - 1200);
  view_->SetInnerY(-300);  // 500 pixels of container above the view's top
  view_->SetInnerContainerSize({200, 1000});
  EXPECT_FLOAT_EQ(view_->GetInnerY(), 400 - 1000 + 500);
  // A container shorter than the view stays top-aligned.
  view_->SetInnerContainerSize({200, 100});
  EXPECT_FLOAT_EQ(view_->GetInnerY(), 300);
}

TEST_F(ScrollViewTest, ScrollToBottomTakesItsTimeAndDecelerates) {
  view_->ScrollToBottom(1.5f, true);
  Frames(45);  // half the time
  const float half = view_->GetInnerY();
  // Ease-out cubic: 87.5 % of the way after half the time.
  EXPECT_NEAR(half, -800 + 800 * 0.875f, 1.0f);
  Frames(45);
  EXPECT_FLOAT_EQ(view_->GetInnerY(), 0);
  EXPECT_FALSE(view_->IsAutoScrolling());
}

TEST_F(ScrollViewTest, DragScrollsWithinBoundsAndKeepsGlidingAfterRelease) {
  view_->SetInnerY(-800);           // showing the top
  Drag({200, 300}, {200, 300}, 1);  // a tap does not scroll
  EXPECT_FLOAT_EQ(view_->GetInnerY(), -800);
  Drag({200, 200}, {200, 300}, 10);  // finger up 100 px: the content follows
  const float after_drag = view_->GetInnerY();
  EXPECT_NEAR(after_drag, -700, 1.0f);
  Frames(5);
  EXPECT_GT(view_->GetInnerY(), after_drag);  // inertia carries on
  Frames(300);
  const float rest = view_->GetInnerY();
  Frames(10);
  EXPECT_FLOAT_EQ(view_->GetInnerY(), rest);  // and stops
  EXPECT_LE(rest, 0);
  Drag({200, 150}, {200, 2000}, 5);  // far past the bottom bound
  Frames(120);
  EXPECT_FLOAT_EQ(view_->GetInnerY(), 0);
  Drag({200, 450}, {200, -3000}, 5);  // and past the top bound
  Frames(120);
  EXPECT_FLOAT_EQ(view_->GetInnerY(), view_->MinInnerY());
}

TEST_F(ScrollViewTest, AScrollThatStartsOnAButtonDoesNotClickIt) {
  view_->SetInnerY(0);
  AddButton({100, 200});  // world (200, 300)
  Drag({200, 300}, {200, 250}, 5);
  EXPECT_EQ(clicks_, 0);
  EXPECT_FLOAT_EQ(view_->GetInnerY(), -50);  // the drag scrolled instead
  EXPECT_EQ(view_->GetTouchBeganPosition(), Vec2(200, 300));
  Frames(120);  // let the glide settle
  const float y = view_->GetInnerY();
  const Vec2 button_now(200, 100 + y + 200);
  Tap(button_now);
  EXPECT_EQ(clicks_, 1);
  EXPECT_NEAR(view_->GetTouchBeganPosition().y, button_now.y, 1e-3);
}

TEST_F(ScrollViewTest, AChildOutsideTheClipRectangleCannotBeClicked) {
  view_->SetInnerY(0);
  AddButton({100, 600});  // above the 400-high view: world y 700
  Tap({200, 700});
  EXPECT_EQ(clicks_, 0);
  view_->SetInnerY(-400);  // now at world y 300
  Tap({200, 300});
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ScrollViewTest, DirectionalPadScrollsOnlyWhenSwitchedOn) {
  view_->SetInnerY(-400);
  Director::Get().GetEventDispatcher().DispatchKey(KeyCode::kDpadDown, false);
  EXPECT_FLOAT_EQ(view_->GetInnerY(), -400);
  view_->SetDirectionalPadEnabled(true);
  Director::Get().GetEventDispatcher().DispatchKey(KeyCode::kDpadDown, false);
  EXPECT_FLOAT_EQ(view_->GetInnerY(), -300);
  view_->SetDirectionalPadEnabled(false);
  Director::Get().GetEventDispatcher().DispatchKey(KeyCode::kDpadDown, false);
  EXPECT_FLOAT_EQ(view_->GetInnerY(), -300);
}

}  // namespace
}  // namespace zk::ui
