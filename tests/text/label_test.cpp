// The label node: content size, re-rasterising only on real changes, and
// the quad it hands to the renderer.
#include "engine/text/label.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/director.h"
#include "engine/render/texture.h"
#include "tests/text/text_test_support.h"

namespace zk {
namespace {

using testing_text::InkOf;

// Stands in for the real renderer and keeps what a node submits. Both vectors grow together, so
// materials[i] belongs to quads[i]. They add up over several visits unless a test clears them.
class RecordingRenderer : public Renderer {
 public:
  void AddQuad(const Quad& quad, const Material& material) override {
    quads.push_back(quad);
    materials.push_back(material);
  }
  std::vector<Quad> quads;
  std::vector<Material> materials;
};

class LabelTest : public ::testing::Test {
 protected:
  // The tests keep plain pointers to their labels and never release them, so the pool is drained
  // after each test, while the Director is still in place.
  void TearDown() override {
    ReleasePool::Drain();
    Director::Reset();
  }
  // Uses EXPECT_NE because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns a pointer.
  static Label* Make(const std::string& text, float size = 50) {
    Label* label = Label::CreateWithSystemFont(text, "Arial", size);
    EXPECT_NE(label, nullptr);
    return label;
  }
};

// The content size follows the rendered picture at once, with no visit in between. A line break
// doubles the height, while empty text gives a zero size and not the height of one line.
TEST_F(LabelTest, ContentSizeIsTheRenderedBoxAndGrowsWithTheText) {
  Label* label = Make("Load");
  EXPECT_STREQ(label->TypeName(), "Label");
  EXPECT_EQ(label->GetAnchorPoint(), Vec2(0.5f, 0.5f));
  Size short_size = label->GetContentSize();
  EXPECT_EQ(short_size.width, label->GetRenderedImage().width);
  EXPECT_EQ(short_size.height, label->GetRenderedImage().height);
  EXPECT_EQ(short_size.height, label->GetLineHeight());

  label->SetString("Loading...");
  EXPECT_EQ(label->GetString(), "Loading...");
  EXPECT_GT(label->GetContentSize().width, short_size.width);
  label->SetString("Loading...\nplease wait");
  EXPECT_EQ(label->GetContentSize().height, 2 * label->GetLineHeight());
  label->SetString("");
  EXPECT_EQ(label->GetContentSize(), Size());
}

// The count taken first is the baseline. Setting a value the label already has must not raise it,
// nor must a new text colour, which is applied as a tint on the quad when drawing. After that each
// real change of size, text or font adds exactly one.
TEST_F(LabelTest, RasterisesOnlyWhenTextFontOrSizeChange) {
  Label* label = Make("Loading...");
  int renders = label->GetRenderCount();
  label->SetString("Loading...");
  label->SetTextColor({10, 20, 30, 255});
  label->SetSystemFontSize(50);
  label->SetSystemFontName("Arial");
  EXPECT_EQ(label->GetRenderCount(), renders);

  label->SetSystemFontSize(25);
  EXPECT_EQ(label->GetRenderCount(), renders + 1);
  EXPECT_LT(label->GetLineHeight(), Make("x", 50)->GetLineHeight());
  label->SetString("Loaded");
  EXPECT_EQ(label->GetRenderCount(), renders + 2);
  label->SetSystemFontName("DejaVu Serif");
  EXPECT_EQ(label->GetRenderCount(), renders + 3);
}

// Ink rows count from the top of the picture, so text at the bottom of the 100-pixel box has its
// ink below row 50. Changing the alignment later must move the ink within the same box.
TEST_F(LabelTest, DimensionsAndAlignmentPlaceTheInk) {
  Label* label = Label::CreateWithSystemFont("Hi", "Arial", 40, {400, 100}, TextHAlignment::kRight,
                                             TextVAlignment::kBottom);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetContentSize(), Size(400, 100));
  auto ink = InkOf(label->GetRenderedImage());
  EXPECT_GT(ink.min_x, 300);
  EXPECT_GT(ink.min_y, 50);
  label->SetAlignment(TextHAlignment::kLeft, TextVAlignment::kTop);
  ink = InkOf(label->GetRenderedImage());
  EXPECT_LT(ink.max_x, 100);
  EXPECT_LT(ink.max_y, 50);
}

// The position is the centre of the box. A width w scaled by 2 reaches w / 2 * 2 = w to either
// side, and a height h scaled by 0.5 reaches h / 4 up and down. Corner 0 is bottom left and corner
// 3 top right. Premultiplying by opacity 128 turns red 255 into 128 and green 128 into 128 * 128 /
// 255, about 64.
TEST_F(LabelTest, DrawsOneTintedQuadOverItsBoxAroundTheAnchor) {
  Label* label = Make("Loading...");
  label->SetPosition(384, 200);
  label->SetScaleXY(2, 0.5f);
  label->SetTextColor({255, 128, 0, 255});
  label->SetOpacity(128);
  Size size = label->GetContentSize();

  RecordingRenderer renderer;
  label->Visit(renderer, Affine::Identity(), true);
  ASSERT_EQ(renderer.quads.size(), 1u);
  const Quad& q = renderer.quads[0];
  ASSERT_NE(renderer.materials[0].texture, nullptr);
  EXPECT_EQ(renderer.materials[0].texture, label->GetTexture());
  EXPECT_EQ(renderer.materials[0].texture->GetPixelsWide(), label->GetRenderedImage().width);
  EXPECT_EQ(renderer.materials[0].blend, BlendFunc::AlphaPremultiplied());
  EXPECT_NEAR(q.v[0].x, 384 - size.width, 1e-3);  // scaled by 2 about the centre
  EXPECT_NEAR(q.v[3].x, 384 + size.width, 1e-3);
  EXPECT_NEAR(q.v[0].y, 200 - size.height / 4, 1e-3);
  EXPECT_NEAR(q.v[3].y, 200 + size.height / 4, 1e-3);
  // The picture's top row goes to the top corners.
  EXPECT_EQ(q.v[2].v, 0);
  EXPECT_EQ(q.v[0].v, 1);
  // Premultiplied tint at half opacity.
  EXPECT_EQ(q.v[0].color.a, 128);
  EXPECT_EQ(q.v[0].color.r, 128);
  EXPECT_EQ(q.v[0].color.g, 64);
  EXPECT_EQ(q.v[0].color.b, 0);
}

TEST_F(LabelTest, TextureIsReuploadedOnlyAfterAChange) {
  Label* label = Make("Loading...");
  RecordingRenderer renderer;
  label->Visit(renderer, Affine::Identity(), true);
  Texture* first = label->GetTexture();
  ASSERT_NE(first, nullptr);
  // Holds the old texture past the change of text. Were it freed, a new texture could get the same
  // address and the comparison with first below would prove nothing.
  first->Retain();
  label->Visit(renderer, Affine::Identity(), true);
  EXPECT_EQ(label->GetTexture(), first);
  label->SetString("Loading....");
  // The change drops the texture at once; the next visit makes the new one.
  EXPECT_EQ(label->GetTexture(), nullptr);
  label->Visit(renderer, Affine::Identity(), true);
  EXPECT_NE(label->GetTexture(), first);
  EXPECT_EQ(label->GetTexture()->GetPixelsWide(), label->GetRenderedImage().width);
  first->Release();

  label->SetString("");
  renderer.quads.clear();
  label->Visit(renderer, Affine::Identity(), true);
  EXPECT_TRUE(renderer.quads.empty());
}

// The missing name is logged once, even though both the size and the picture are asked for
// afterwards.
TEST_F(LabelTest, UnknownFontStillShowsTextWithTheDefaultFont) {
  testing_text::LogCapture log;
  Label* label = Make("Loading...");
  label->SetSystemFontName("Zk Label Missing Font");
  EXPECT_GT(label->GetContentSize().width, 0);
  EXPECT_TRUE(InkOf(label->GetRenderedImage()).Any());
  EXPECT_EQ(log.CountContaining("Zk Label Missing Font"), 1u);
}

}  // namespace
}  // namespace zk
