// A GL device bounds the decoded pictures by its own maximum texture size.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/formats/image.h"
#include "engine/render/render_device.h"
#include "tests/render/gl_render_test_support.h"

namespace zk {
namespace {

class GlTextureSizeLimitTest : public render_testing::GlRenderTest {};

TEST_F(GlTextureSizeLimitTest, GlDeviceGivesItsMaximumTextureSize) {
  const int max = GetCurrentDevice()->MaxTextureSize();
  EXPECT_GE(max, 64);  // GLES 2.0 guarantees at least 64
  EXPECT_EQ(formats::CurrentImageSizeLimit().max_side, std::min(max, formats::kMaxImageSide));
}

}  // namespace
}  // namespace zk
