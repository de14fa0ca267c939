// The device's maximum texture size bounds the pictures that are decoded:
// a larger one is refused from its header with one line naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/formats/image.h"
#include "engine/render/null_device.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "tests/render/render_test_support.h"

namespace zk {
namespace {

using render_testing::LogCapture;
using render_testing::SolidImage;

class SmallTextureDevice : public NullDevice {
 public:
  int MaxTextureSize() const override { return 32; }
};

class TextureSizeLimitTest : public render_testing::RenderTest {
 protected:
  void TearDown() override {
    SetCurrentDevice(nullptr);
    RenderTest::TearDown();
  }
};

TEST_F(TextureSizeLimitTest, PictureBeyondTheDeviceIsRefusedByTheCache) {
  WritePng("wide.png", SolidImage(64, 8, {255, 0, 0, 255}));
  WritePng("fits.png", SolidImage(32, 32, {0, 255, 0, 255}));
  SetCurrentDevice(std::make_shared<SmallTextureDevice>());
  EXPECT_EQ(formats::CurrentImageSizeLimit().max_side, 32);
  LogCapture log;
  EXPECT_EQ(TextureCache::Get().AddImage("wide.png"), nullptr);
  EXPECT_NE(TextureCache::Get().AddImage("fits.png"), nullptr);
  EXPECT_EQ(log.Count(), 1u) << log.Joined();
  EXPECT_NE(log.Joined().find("Picture too large"), std::string::npos) << log.Joined();
  EXPECT_NE(log.Joined().find("wide.png"), std::string::npos) << log.Joined();

  // Without a device's limit only the absolute limits remain.
  SetCurrentDevice(nullptr);
  EXPECT_EQ(formats::CurrentImageSizeLimit().max_side, formats::kMaxImageSide);
  EXPECT_NE(TextureCache::Get().AddImage("wide.png"), nullptr);
}

}  // namespace
}  // namespace zk
