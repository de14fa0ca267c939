/*
 * Drives a push button with simulated touches and checks what the player would notice: the click
 * count, the highlight and the picture shown. A test first registers the pictures, then creates
 * the button and adds it to the fixture's layer, and only then sends touches at points on or
 * beside it. A click needs the touch to begin and end on the button. Cases that expect no reaction
 * are mostly followed by a tap that does react, so that a dead setup cannot pass.
 */
#include "engine/ui/button.h"

#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/pressed_shade.h"
#include "tests/ui/ui_fixture.h"

namespace zk::ui {
namespace {

class ButtonTest : public testing::UiTest {
 protected:
  // Registers both pictures before creating the button, which takes its size from them. The
  // listener counts into the fixture, and gtest makes a new fixture for each test, so the count
  // starts at 0.
  Button* MakeButton(Vec2 pos) {
    Picture("btn.png", 100, 50);
    Picture("btn_pressed.png", 100, 50);
    Button* b = Button::Create("btn.png", "btn_pressed.png");
    b->SetPosition(pos);
    b->AddClickEventListener([this](Ref*) { ++clicks_; });
    layer_->AddChild(b);
    return b;
  }
  int clicks_ = 0;
};

// The button is centred on its position, so it covers x 150 to 250 and y 275 to 325. The point
// (240, 310) lies inside, (260, 330) outside.
TEST_F(ButtonTest, TapInsideClicksAndTapOutsideDoesNot) {
  Button* b = MakeButton({200, 300});
  EXPECT_EQ(b->GetContentSize(), Size(100, 50));
  Tap({240, 310});
  EXPECT_EQ(clicks_, 1);
  Tap({260, 330});  // above the 50-pixel height
  EXPECT_EQ(clicks_, 1);
}

// The highlight follows the finger and goes out as soon as it leaves, before the release.
TEST_F(ButtonTest, ReleaseOutsideTheButtonDoesNotClick) {
  Button* b = MakeButton({200, 300});
  Down({200, 300});
  EXPECT_TRUE(b->IsHighlighted());
  Move({400, 300});
  EXPECT_FALSE(b->IsHighlighted());
  Up({400, 300});
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTest, ZeroScaleDisabledOrHiddenButtonsIgnoreTaps) {
  Button* b = MakeButton({200, 300});
  struct Case {
    const char* what;
    std::function<void()> apply, undo;
  };
  Node* parent = b->GetParent();
  const Case cases[] = {
      {"scale 0", [&] { b->SetScale(0); }, [&] { b->SetScale(1); }},
      {"disabled", [&] { b->SetEnabled(false); }, [&] { b->SetEnabled(true); }},
      {"hidden", [&] { b->SetVisible(false); }, [&] { b->SetVisible(true); }},
      {"hidden parent", [&] { parent->SetVisible(false); }, [&] { parent->SetVisible(true); }},
  };
  // Each state is undone before the next is applied, so a tap meets one obstacle at a time. The
  // tap after the loop proves that the button works once all are undone.
  for (const Case& c : cases) {
    c.apply();
    Tap({200, 300});
    EXPECT_EQ(clicks_, 0) << c.what;
    c.undo();
  }
  Tap({200, 300});
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, TheWidgetInFrontTakesTheTouchAndTheLayerUnderItDoesNot) {
  MakeButton({200, 300});
  int layer_touches = 0;
  auto* l = EventListenerTouchOneByOne::Create();
  // Claims touches wherever they land on the screen, so the button's place in front is what keeps
  // this count at 0. The later tap at (600, 900) misses the button and shows that the listener is
  // live.
  l->on_touch_began = [&](Touch*, Event*) {
    ++layer_touches;
    return true;
  };
  Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(l, layer_);
  Tap({200, 300});
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(layer_touches, 0);
  Tap({600, 900});
  EXPECT_EQ(layer_touches, 1);
}

TEST_F(ButtonTest, MissingImagesGiveAnEmptyButtonThatStillLaysOut) {
  std::vector<std::string> lines;
  LogSink previous = SetLogSink(
      [&](LogLevel, std::string_view, std::string_view line) { lines.emplace_back(line); });
  Button* b = Button::Create("no_such_button.png");
  // Put back before the first ASSERT: an early return would otherwise leave a sink installed that
  // refers to the local lines.
  SetLogSink(std::move(previous));
  ASSERT_NE(b, nullptr);
  layer_->AddChild(b);
  b->SetPosition({10, 10});
  EXPECT_EQ(b->GetContentSize(), Size(0, 0));
  bool named = false;
  for (const auto& line : lines) named |= line.find("no_such_button.png") != std::string::npos;
  EXPECT_TRUE(named);
  Tap({10, 10});  // nothing to hit, nothing crashes
}

// The file of the picture the button shows and the colour it shows it in.
struct Shown {
  std::string file;
  Color3B color;
  bool operator==(const Shown&) const = default;
};
// Found by gtest through the argument's namespace and used in failure messages. The int
// conversions print the channels as numbers.
void PrintTo(const Shown& s, std::ostream* os) {
  *os << s.file << " (" << int{s.color.r} << ", " << int{s.color.g} << ", " << int{s.color.b}
      << ")";
}
// Takes the first visible sprite among the direct children, which relies on the button showing one
// picture at a time. Without one the result has an empty file name and equals no expected value.
Shown ShownPicture(const Node* button) {
  for (const Node* child : button->GetChildren()) {
    const auto* sprite = dynamic_cast<const Sprite*>(child);
    if (sprite && sprite->IsVisible()) return {sprite->GetImageName(), sprite->GetDisplayedColor()};
  }
  return {};
}

// A button with a distinct pressed picture shows that picture unshaded. With the same picture or
// none it keeps the normal one and takes the pressed shade, so a press can be seen in all three
// cases.
TEST_F(ButtonTest, WhileTheFingerIsDownTheButtonShowsItIsPressedAndTheTapStillClicksOnce) {
  Picture("btn.png", 100, 50);
  Picture("btn_pressed.png", 100, 50);
  struct Case {
    const char* pressed_file;
    Shown while_down;
  };
  const Case cases[] = {
      {"btn_pressed.png", {"btn_pressed.png", Color3B::White()}},  // its own picture
      {"btn.png", {"btn.png", kPressedShade}},                     // the same picture again
      {"", {"btn.png", kPressedShade}},                            // none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed_file);
    // Counted per case, so each button must click exactly once.
    int clicks = 0;
    Button* b = Button::Create("btn.png", c.pressed_file);
    b->SetPosition({200, 300});
    b->AddClickEventListener([&](Ref*) { ++clicks; });
    layer_->AddChild(b);
    EXPECT_EQ(ShownPicture(b), (Shown{"btn.png", Color3B::White()}));
    Down({200, 300});
    EXPECT_EQ(ShownPicture(b), c.while_down);
    Move({400, 300});  // off the button: not pressed
    EXPECT_EQ(ShownPicture(b), (Shown{"btn.png", Color3B::White()}));
    // Coming back onto the button presses it again, and the release there still counts as a click.
    Move({210, 300});
    EXPECT_EQ(ShownPicture(b), c.while_down);
    Up({210, 300});
    EXPECT_EQ(ShownPicture(b), (Shown{"btn.png", Color3B::White()}));
    EXPECT_EQ(clicks, 1);
    // The buttons share one position, so the old one must go before the next case touches that
    // point. Its listener also refers to this round's clicks.
    b->RemoveFromParent();
  }
}

}  // namespace
}  // namespace zk::ui
