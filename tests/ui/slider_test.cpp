/*
 * Drives a slider with injected touches and checks the percentages it reports. The fixture's
 * listener appends to percents_ only on a percent change, so the vector is an ordered log of
 * events and tells a silent change from a reported one. Touch points are chosen against the
 * 200-pixel bar, so each expected value is a plain fraction of its length.
 */
#include "engine/ui/slider.h"

#include <vector>

#include "tests/ui/ui_fixture.h"

namespace zk::ui {
namespace {

class SliderTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Picture writes into the directory that UiTest::SetUp creates, and the files must exist
    // before Create names them.
    Picture("bar.png", 200, 20);
    Picture("thumb.png", 30, 30);
    slider_ = Slider::Create("bar.png", "bar.png", "thumb.png", "thumb.png");
    slider_->AddEventListener([this](Slider* s, Slider::EventType type) {
      if (type == Slider::EventType::kPercentChanged) percents_.push_back(s->GetPercent());
    });
    layer_->AddChild(slider_);
  }
  Slider* slider_ = nullptr;
  std::vector<int> percents_;
};

TEST_F(SliderTest, TouchesSetThePercentOnBeganAndOnMoves) {
  slider_->SetPosition({300, 300});  // bar from x 200 to 400
  Down({250, 300});
  Move({350, 300});
  Move({900, 300});  // past the end clamps
  // Releasing at the same point adds no fourth entry.
  Up({900, 300});
  EXPECT_EQ(percents_, (std::vector<int>{25, 75, 100}));
}

TEST_F(SliderTest, RotatedAndScaledSliderMapsTheTouchAlongItsBar) {
  // Turned 90 degrees clockwise and scaled by 2: the bar runs from
  // (300, 500) at 0 % down to (300, 100) at 100 %.
  slider_->SetPosition({300, 300});
  slider_->SetRotation(90);
  slider_->SetScale(2);
  Down({300, 400});
  Up({300, 400});
  // The bar is 400 long here, and (500 - 152) / 400 gives 87 %.
  Down({300, 152});
  Up({300, 152});
  EXPECT_EQ(percents_, (std::vector<int>{25, 87}));
  Tap({500, 300});  // beside the bar: ignored
  EXPECT_EQ(percents_.size(), 2u);
}

TEST_F(SliderTest, SetPercentClampsAndSendsNoEvent) {
  slider_->SetPercent(140);
  EXPECT_EQ(slider_->GetPercent(), 100);
  slider_->SetPercent(-3);
  EXPECT_EQ(slider_->GetPercent(), 0);
  EXPECT_TRUE(percents_.empty());
}

TEST_F(SliderTest, DisabledSliderIgnoresTouches) {
  slider_->SetPosition({300, 300});
  slider_->SetEnabled(false);
  Tap({300, 300});
  EXPECT_TRUE(percents_.empty());
  slider_->SetEnabled(true);
  Tap({300, 300});
  EXPECT_EQ(percents_, std::vector<int>{50});
}

}  // namespace
}  // namespace zk::ui
