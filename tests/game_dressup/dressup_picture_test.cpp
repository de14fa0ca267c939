// What the dress-up screen draws on a headless GL view: the saved picture
// read back with libjpeg, and a recoloured dress against its gold parts.
#include <gtest/gtest.h>
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <fstream>
#include <iterator>

#include "engine/formats/image.h"
#include "engine/particles/particle_system.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/ui/slider.h"
#include "engine/view/egl/egl_view.h"
#include "skeleton/skeleton_animation.h"
#include "tests/game_dressup/dressup_fixture.h"
#include "tests/support/platform_skip.h"

namespace {

using namespace dressup_testing;
using D = DollLayer;

struct Rgb {
  std::vector<uint8_t> pixels;  // RGB, top row first
  int width = 0, height = 0;
};

// An independent decoder: libjpeg straight, no engine code.
std::optional<Rgb> ReadJpeg(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.empty()) return std::nullopt;
  jpeg_decompress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), bytes.size());
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  Rgb out;
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &out.pixels[static_cast<size_t>(info.output_scanline) * out.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

Rgb FromRgba(const zk::formats::Image& image) {
  Rgb out{{}, image.width, image.height};
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    out.pixels.insert(out.pixels.end(), {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]});
  }
  return out;
}

// Mean absolute difference of a square around a window point (origin bottom-left).
double RegionDiff(const Rgb& a, const Rgb& b, zk::Vec2 centre, int half) {
  double sum = 0;
  int n = 0;
  for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y) {
    for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
      const size_t i = (static_cast<size_t>(a.height - 1 - y) * a.width + x) * 3;
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
      n += 3;
    }
  }
  return n ? sum / n : 0;
}

std::optional<zk::formats::Image> PackPicture(const std::string& file) {
  std::ifstream in(PackDir() / file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return zk::formats::DecodeImage(bytes, file);
}

// Alpha of `picture` (drawn by `sprite`) under a window point; 0 outside it.
int AlphaAt(const zk::formats::Image& picture, const zk::Sprite* sprite, zk::Vec2 world) {
  const zk::Vec2 local = sprite->ConvertToNodeSpace(world);
  const int u = static_cast<int>(local.x);
  const int v = picture.height - 1 - static_cast<int>(local.y);
  if (u < 0 || v < 0 || u >= picture.width || v >= picture.height) return 0;
  return picture.rgba[(static_cast<size_t>(v) * picture.width + u) * 4 + 3];
}

// Window points, every few texels, where `sprite`'s picture is opaque.
std::vector<zk::Vec2> OpaquePoints(const zk::formats::Image& picture, const zk::Sprite* sprite) {
  std::vector<zk::Vec2> out;
  for (int v = 1; v < picture.height; v += 3) {
    for (int u = 1; u < picture.width; u += 3) {
      if (picture.rgba[(static_cast<size_t>(v) * picture.width + u) * 4 + 3] != 255) continue;
      out.push_back(sprite->ConvertToWorldSpace(
          {static_cast<float>(u) + 0.5f, static_cast<float>(picture.height - v) - 0.5f}));
    }
  }
  return out;
}

double MeanDiff(const Rgb& a, const Rgb& b, const std::vector<zk::Vec2>& points) {
  double sum = 0;
  for (zk::Vec2 p : points) sum += RegionDiff(a, b, p, 0);
  return points.empty() ? 0 : sum / static_cast<double>(points.size());
}

class PictureTest : public DressupTest {
 protected:
  void SetUp() override {
    DressupTest::SetUp();
    std::string error;
    auto view = zk::EglView::Create(ViewSize(), "dressup", {}, &error);
    if (!view) ZK_SKIP_WITHOUT_PLATFORM("EGL cannot be initialised here: " + error);
    zk::Director::Get().SetView(std::move(view));
  }
  // The window the pictures are drawn in.
  virtual zk::Size ViewSize() const { return {768, 1024}; }
  // Freezes the idle animation and drops the background particles, so two
  // frames differ only where the screen changed.
  void Still() {
    view_->Nodes().skeleton->SetTimeScale(0);
    std::vector<zk::Node*> particles;
    for (zk::Node* child : view_->GetChildren()) {
      if (dynamic_cast<zk::ParticleSystem*>(child)) particles.push_back(child);
    }
    for (zk::Node* p : particles) p->RemoveFromParent();
  }
  Rgb Screen() {
    driver_.Step();
    auto shot = zk::CaptureSurface();
    EXPECT_TRUE(shot.has_value());
    return shot ? FromRgba(*shot) : Rgb{};
  }
};

// The displayed background is opaque, covers the window and is drawn with
// the hue program, which keeps alpha: the full-window reference background
// drawn before it is never sent to the device.
TEST_F(PictureTest, TheDisplayedBackgroundHidesTheReferenceBackground) {
  ASSERT_NE(Open(), nullptr);
  driver_.Step();
  auto* renderer = dynamic_cast<zk::BatchRenderer*>(&zk::Director::Get().GetRenderer());
  ASSERT_NE(renderer, nullptr);
  EXPECT_GE(renderer->QuadsHidden(), 1u);
}

TEST_F(PictureTest, SavedPictureShowsTheDollWithLogoAndOpenEyesAndNoInterface) {
  ASSERT_NE(Open(), nullptr);
  Still();
  const Rgb open_eyes = Screen();
  driver_.Advance(3.05);  // the blink: eyes closed now
  ASSERT_FALSE(Layer(D::kEye)->IsVisible());
  const Rgb closed_eyes = Screen();
  const std::string path = zk::FileUtils::Get().GetWritablePath() + "my_image.jpg";

  view_->GetMenuBar()->menuShareCallbackAndroid();
  EXPECT_FALSE(IsPopupOpen);  // only once the host has reported the copy saved
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(host_.CallsOf("saveImageToLibrary").empty());
  // Everything the picture hid is back for the screen.
  EXPECT_TRUE(view_->Nodes().panel_layer->IsVisible());
  EXPECT_FALSE(view_->Nodes().title->IsVisible());
  ASSERT_TRUE(driver_.StepUntil([&] { return !host_.CallsOf("saveImageToLibrary").empty(); }, 1));
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(driver_.LogContains("filepath : " + path));

  const auto picture = ReadJpeg(path);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 768);
  EXPECT_EQ(picture->height, 1024);
  const auto eye_picture = PackPicture("dressup_default_char_eye.png");
  ASSERT_TRUE(eye_picture.has_value());
  const std::vector<zk::Vec2> eye = OpaquePoints(*eye_picture, Layer(D::kEye));
  ASSERT_GT(eye.size(), 5u);
  EXPECT_LT(MeanDiff(*picture, open_eyes, eye), 6) << "eyes are open in the picture";
  EXPECT_GT(MeanDiff(closed_eyes, open_eyes, eye), 6) << "the blink shows on screen";
  // Interface that the screen shows and the picture leaves out.
  const zk::Vec2 interface[] = {{52, 966.931f}, {702, 574}, {384, 40}, {723, 159}, {55, 582}};
  for (zk::Vec2 at : interface) {
    EXPECT_GT(RegionDiff(*picture, open_eyes, at, 10), 8) << at.x << "," << at.y;
  }
  EXPECT_GT(RegionDiff(*picture, open_eyes, {170, 914}, 10), 8) << "title logo";
  // The doll's dress is the same in both.
  EXPECT_LT(RegionDiff(*picture, open_eyes, WorldCentre(Layer(D::kDress)), 8), 6);
}

TEST_F(PictureTest, RecolouredDressTurnsWhileItsGoldPartsKeepTheirColours) {
  ASSERT_NE(Open(), nullptr);
  Still();
  const Rgb before = Screen();
  view_->GetMenuBar()->GetSlider()->SetPercent(50);
  view_->GetMenuBar()->sliderEvent(view_->GetMenuBar()->GetSlider(),
                                   zk::ui::Slider::EventType::kPercentChanged);
  const Rgb after = Screen();

  const auto gold = PackPicture("dress_1_gold.png");
  const auto base = PackPicture("dress_1.png");
  ASSERT_TRUE(gold && base);
  int gold_points = 0, gold_kept = 0, base_points = 0, base_turned = 0;
  for (zk::Vec2 at : OpaquePoints(*gold, Layer(D::kDressGold))) {
    ++gold_points;
    gold_kept += RegionDiff(before, after, at, 0) < 10;
  }
  for (zk::Vec2 at : OpaquePoints(*base, Layer(D::kDress))) {
    if (AlphaAt(*gold, Layer(D::kDressGold), at) != 0) continue;
    ++base_points;
    base_turned += RegionDiff(before, after, at, 0) > 30;
  }
  ASSERT_GT(gold_points, 10);
  ASSERT_GT(base_points, 10);
  // Some gold lies under the front layers, which do turn; most of it shows.
  EXPECT_GT(gold_kept, gold_points * 6 / 10);
  EXPECT_GT(base_turned, base_points * 6 / 10);
}

// Pixels of the worn sandal that show: those that change when it is taken
// away, with the interface up and with nothing of it on screen, counted in
// the sandal's own box.
class WornSandalTest : public PictureTest,
                       public ::testing::WithParamInterface<game_testing::WindowSize> {
 protected:
  zk::Size ViewSize() const override { return {GetParam().width, GetParam().height}; }
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zk::Director::Get().SetWinSize(ViewSize());
  }
  // Pixels inside `box` (window, origin bottom-left) where a and b differ.
  static int Changed(const Rgb& a, const Rgb& b, const zk::Rect& box) {
    int n = 0;
    for (int y = static_cast<int>(box.MinY()); y < static_cast<int>(box.MaxY()); ++y) {
      for (int x = static_cast<int>(box.MinX()); x < static_cast<int>(box.MaxX()); ++x) {
        if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
        const size_t i = (static_cast<size_t>(a.height - 1 - y) * a.width + x) * 3;
        int d = 0;
        for (int c = 0; c < 3; ++c)
          d = std::max(d, std::abs(int(a.pixels[i + c]) - b.pixels[i + c]));
        n += d > 24;
      }
    }
    return n;
  }
  // How many of the sandal's pixels change the screen when it is taken off.
  int SandalPixels(const zk::Rect& box) {
    SkeletonSprite* sandal = Layer(D::kSandal);
    const Rgb worn = Screen();
    sandal->SetVisible(false);
    const Rgb bare = Screen();
    sandal->SetVisible(true);
    return Changed(worn, bare, box);
  }
};

TEST_P(WornSandalTest, AtLeastFourFifthsOfItShowWithTheInterfaceUp) {
  SandalNo = 3;
  ASSERT_NE(Open(), nullptr);
  Still();
  const DressupNodes& n = view_->Nodes();
  for (zk::Sprite* button : n.category_buttons) {
    if (button) button->StopAllActions();
  }
  driver_.Step();
  SkeletonSprite* sandal = Layer(D::kSandal);
  const zk::Size size = sandal->GetContentSize();
  const zk::Vec2 a = sandal->ConvertToWorldSpace({0, 0});
  const zk::Vec2 b = sandal->ConvertToWorldSpace({size.width, size.height});
  const zk::Rect box{std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2, std::abs(b.x - a.x) + 4,
                     std::abs(b.y - a.y) + 4};
  const int with_interface = SandalPixels(box);
  // Nothing of the interface near her feet: every pixel of the sandal shows.
  for (zk::Node* node : std::initializer_list<zk::Node*>{n.bottom_panel, n.Page(1), n.Page(2),
                                                         n.next_button, n.back_button}) {
    node->SetVisible(false);
  }
  const int alone = SandalPixels(box);
  ASSERT_GT(alone, 500) << "the sandal draws too few pixels to measure";
  EXPECT_GE(with_interface * 5, alone * 4)
      << with_interface << " of " << alone << " sandal pixels show with the interface up";
}

INSTANTIATE_TEST_SUITE_P(Windows, WornSandalTest,
                         ::testing::Values(game_testing::WindowSize{"Design768x1024", 768, 1024},
                                           game_testing::WindowSize{"Phone1080x1920", 1080, 1920}),
                         game_testing::WindowSizeName);

}  // namespace
