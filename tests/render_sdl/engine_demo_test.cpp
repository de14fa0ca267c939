// The engine demo headless: its screenshot after 60 frames shows the sprite,
// the label and the background where they belong, the hue sprite turned by
// the shader, and each widget's callback reaches the status strip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/formats/image.h"
#include "engine/platform/file_utils.h"
#include "tests/render_sdl/demo_shot_check.h"
#include "tests/support/platform_skip.h"
#include "tools/engine_demo/demo_assets.h"
#include "tools/engine_demo/demo_layout.h"
#include "tools/engine_demo/demo_session.h"
#include "tools/engine_demo/hue_rotation.h"

namespace zk::demo {
namespace {

// Gives each test a newly started session, so widget states and the hue angle never carry over
// from another test.
class HeadlessDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    session_ = DemoSession::Start(true, &error);
    // The tests use session_ without checking it, so a null one must not get past this point.
    if (!session_) ZK_SKIP_WITHOUT_PLATFORM("the headless demo cannot start here: " + error);
  }
  // Presses and releases at one point with a frame after each, so the two phases never share a
  // frame, nor does the release share one with the next tap.
  void Tap(Vec2 p) {
    session_->Touch(TouchPhase::kBegan, p);
    session_->StepFrames(1);
    session_->Touch(TouchPhase::kEnded, p);
    session_->StepFrames(1);
  }
  std::unique_ptr<DemoSession> session_;
};

TEST_F(HeadlessDemo, ScreenshotShowsSpriteLabelAndTurnedHue) {
  session_->StepFrames(60);
  // The process id keeps test processes running at the same time from overwriting each other's
  // picture.
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("zk_demo_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(session_->SaveScreenshot(path.string()));
  const std::optional<std::vector<uint8_t>> bytes = FileUtils::Get().ReadFile(path.string());
  // Removed before the assertions on its content, so a failing one leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(bytes);
  const std::optional<formats::Image> shot = formats::DecodePng(*bytes, path.string());
  ASSERT_TRUE(shot);
  // Inside zk::demo the plain testing:: means zk::demo::testing; GoogleTest's own namespace needs
  // the leading colons. ADD_FAILURE does not end the test, so every problem is listed.
  for (const std::string& problem : testing::CheckDemoScreenshot(*shot)) ADD_FAILURE() << problem;

  // The right-hand hue sprite shows the source colour turned by the angle
  // reached after 60 frames; the left one is untouched.
  const float angle = session_->GetLayer()->GetHueAngle();
  // About a second at 90 degrees a second (the first frame only enters the scene).
  EXPECT_GT(angle, 80.0f);
  // If 59 of the 60 frames turn the hue by 1.5 degrees each, the angle is 88.5, within both
  // bounds.
  EXPECT_LE(angle, 90.0f);
  const std::array<float, 9> m = HueRotationMatrix(angle);
  const float src[3] = {kHueSourceColor.r / 255.0f, kHueSourceColor.g / 255.0f,
                        kHueSourceColor.b / 255.0f};
  const Vec2 c = ContentCentre(Panel::kHueShader);
  // Flips the row as window y runs upwards, and returns a pointer into shot's own pixels.
  auto pixel = [&](float x) {
    const int row = shot->height - 1 - static_cast<int>(c.y);
    return &shot->rgba[(static_cast<size_t>(row) * shot->width + static_cast<int>(x)) * 4];
  };
  const uint8_t* turned = pixel(c.x + 42);
  const uint8_t* plain = pixel(c.x - 42);
  for (int row = 0; row < 3; ++row) {
    // The same column by column product as the shader's matrix is expected to give, worked out
    // here on the CPU.
    const float v = m[row] * src[0] + m[3 + row] * src[1] + m[6 + row] * src[2];
    // A turned colour can leave the range 0 to 1, and a colour channel cannot hold that: 1.1
    // becomes 255 and -0.1 becomes 0.
    const int expected = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    EXPECT_NEAR(turned[row], expected, 4) << "channel " << row;
  }
  // Compared exactly, unlike the turned sprite, whose channels may be off by 4 through rounding.
  EXPECT_EQ(plain[0], kHueSourceColor.r);
  EXPECT_EQ(plain[1], kHueSourceColor.g);
  EXPECT_EQ(plain[2], kHueSourceColor.b);
}

TEST_F(HeadlessDemo, WidgetCallbacksReachTheStatusStrip) {
  session_->StepFrames(2);
  EXPECT_EQ(session_->GetLayer()->GetLastEvent(), "none");
  const WidgetPlaces places = GetWidgetPlaces();
  // The point is half way across the scroll view and 25 below its top edge, since y runs upwards
  // from the origin.
  const Vec2 first_item = {places.scroll_view_origin.x + places.scroll_view.width / 2,
                           places.scroll_view_origin.y + places.scroll_view.height - 4 - 21};
  // The order matters: the second tap on the toggle expects "toggle off" only because the first
  // one switched it on. Neighbouring rows expect different events, so a tap that does nothing
  // cannot pass on the previous text.
  const struct {
    const char* name;
    Vec2 point;
    const char* event;
  } taps[] = {
      {"menu item", places.menu_item, "menu item tapped"},
      {"toggle", places.toggle, "toggle on"},
      {"toggle again", places.toggle, "toggle off"},
      {"button", places.button, "button clicked"},
      {"first list entry", first_item, "Item 1 clicked"},
  };
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.name);
    Tap(tap.point);
    EXPECT_EQ(session_->GetLayer()->GetLastEvent(), tap.event);
  }

  // The turned slider: dragging its thumb upwards past the end gives 100 %.
  const float half = places.slider_length / 2;
  // The slider's length runs along y around its centre. The press lands three tenths up from the
  // lower end; with a length of 200 that is 40 below the centre.
  const Vec2 thumb = {places.slider.x, places.slider.y - half + 0.3f * places.slider_length};
  session_->Touch(TouchPhase::kBegan, thumb);
  session_->StepFrames(1);
  // Goes 20 beyond the upper end, so 100% also shows that the value stops at its maximum.
  session_->Touch(TouchPhase::kMoved, {thumb.x, places.slider.y + half + 20});
  session_->StepFrames(1);
  session_->Touch(TouchPhase::kEnded, {thumb.x, places.slider.y + half + 20});
  EXPECT_EQ(session_->GetLayer()->GetLastEvent(), "slider 100%");
}

TEST_F(HeadlessDemo, ScratchFilesGoAwayWithTheSession) {
  // Kept as a separate string because the session is gone when the path is needed again. Finding
  // the sheet first proves the directory was there, so its absence afterwards means it was
  // removed.
  const std::string dir = session_->GetAssetDir();
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / assets::kSheetTexture));
  session_.reset();
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
}  // namespace zk::demo
