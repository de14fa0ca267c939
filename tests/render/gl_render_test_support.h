// The rendering fixture on a headless GL view (skipped when EGL cannot start,
// failed instead under ZK_REQUIRE_PLATFORM=1).
#pragma once

#include <memory>
#include <string>

#include "engine/view/egl/egl_view.h"
#include "tests/render/render_test_support.h"
#include "tests/support/platform_skip.h"

namespace zk::render_testing {

// The same on a headless GL view of kWidth x kHeight pixels.
class GlRenderTest : public RenderTest {
 protected:
  static constexpr int kWidth = 128;
  static constexpr int kHeight = 96;
  void SetUp() override {
    RenderTest::SetUp();
    std::string error;
    std::unique_ptr<EglView> view = EglView::Create({kWidth, kHeight}, "test", {}, &error);
    if (!view) ZK_SKIP_WITHOUT_PLATFORM("EGL cannot be initialised here: " + error);
    Director::Get().SetView(std::move(view));
  }
};

}  // namespace zk::render_testing
