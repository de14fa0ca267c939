// Font lookup and glyph rasterisation into coverage pictures.
#include "engine/text/text_rasterizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/text/font_resolver.h"
#include "tests/text/text_test_support.h"

namespace zk {
namespace {

using testing_text::InkOf;
using testing_text::LogCapture;

// Looks up one real font file for the tests to draw with. A failed assertion in SetUp makes gtest
// leave out the test body, so no test draws with an empty path.
class TextRasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = ResolveSystemFont("Arial").file;
    ASSERT_FALSE(font_.empty()) << "fontconfig found no font at all";
  }
  // Rasterises with the fixture's font and expects success. Zero dims leave the box to the text's
  // own size. On failure the test is marked failed and an empty result comes back, so the caller
  // can go on without touching an empty optional.
  RasterizedText Draw(const std::string& text, float size = 50, Size dims = {},
                      TextHAlignment h = TextHAlignment::kLeft,
                      TextVAlignment v = TextVAlignment::kTop) {
    std::optional<RasterizedText> out = RasterizeText({text, font_, size, dims, h, v});
    EXPECT_TRUE(out.has_value());
    return out ? std::move(*out) : RasterizedText{};
  }
  std::string font_;
};

// A substitute chosen by the font setup counts as a proper match: the file belongs to another
// family, yet the fallback flag is false and nothing is logged.
TEST(FontResolverTest, ArialResolvesToAMetricCompatibleFontWithoutFallback) {
  LogCapture log;
  ResolvedFont font = ResolveSystemFont("Arial");
  EXPECT_TRUE(std::filesystem::exists(font.file)) << font.file;
  EXPECT_EQ(font.family, "Liberation Sans");  // fonts-liberation is part of the setup
  EXPECT_FALSE(font.fallback);
  EXPECT_TRUE(log.Lines().empty());
}

// Both lookups run under one capture, so a second line for the same name would show up in the
// count. The name occurs in no other test of this file.
TEST(FontResolverTest, UnknownNameFallsBackToTheDefaultAndLogsOnce) {
  LogCapture log;
  ResolvedFont first = ResolveSystemFont("Zk Unknown Family 123");
  ResolvedFont second = ResolveSystemFont("Zk Unknown Family 123");
  EXPECT_TRUE(first.fallback);
  EXPECT_TRUE(std::filesystem::exists(first.file));
  EXPECT_EQ(first.file, second.file);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("Zk Unknown Family 123"), std::string::npos);
}

TEST_F(TextRasterizerTest, DrawsAntiAliasedWhiteInkInAlpha) {
  RasterizedText out = Draw("Loading...");
  ASSERT_FALSE(out.image.Empty());
  auto ink = InkOf(out.image);
  EXPECT_GT(ink.pixels, 200);
  EXPECT_GT(ink.partial, 20);  // smooth edges, not a 1-bit mask
  // Steps through the RGBA bytes one pixel at a time. The colour must be white even where alpha is
  // 0, so coverage is held in alpha alone and is not multiplied into the colour. ASSERT stops at
  // the first wrong pixel where EXPECT would report thousands.
  for (size_t i = 0; i < out.image.rgba.size(); i += 4) {
    ASSERT_EQ(out.image.rgba[i], 255);
    ASSERT_EQ(out.image.rgba[i + 1], 255);
    ASSERT_EQ(out.image.rgba[i + 2], 255);
  }
  EXPECT_EQ(out.box,
            Size(static_cast<float>(out.image.width), static_cast<float>(out.image.height)));
}

// Each text must be strictly wider than the one before, while a single line keeps the height of
// line_height. With several lines the widest one sets the box, here "three".
TEST_F(TextRasterizerTest, LongerTextIsWiderAndMoreLinesAreTaller) {
  const char* texts[] = {"i", "Hi", "Hello", "Hello, world"};
  float previous = 0;
  for (const char* text : texts) {
    RasterizedText out = Draw(text);
    EXPECT_GT(out.box.width, previous) << text;
    EXPECT_EQ(out.box.height, out.line_height) << text;
    previous = out.box.width;
  }
  RasterizedText three = Draw("one\ntwo\nthree");
  EXPECT_EQ(three.line_count, 3);
  EXPECT_EQ(three.box.height, 3 * three.line_height);
  EXPECT_EQ(three.box.width, Draw("three").box.width);
}

// Size 80 is four times size 20; asking for more than three times leaves room for rounding to
// whole pixels. The ascender is the distance from the top to the baseline, so the last ink row of
// an "H" is ascender - 1, give or take one. The tail of the "g" must go more than 5 rows beyond
// the ascender.
TEST_F(TextRasterizerTest, MetricsScaleWithSizeAndSetTheBaseline) {
  RasterizedText small = Draw("H", 20);
  RasterizedText big = Draw("H", 80);
  EXPECT_GT(big.line_height, 3 * small.line_height);
  EXPECT_GT(big.ascender, 3 * small.ascender);
  // A capital without a descender sits on the baseline.
  auto ink = InkOf(big.image);
  EXPECT_NEAR(ink.max_y, big.ascender - 1, 1);
  EXPECT_LT(ink.min_y, big.ascender / 2);
  // A descender reaches below it.
  EXPECT_GT(InkOf(Draw("g", 80).image).max_y, big.ascender + 5);
}

// One alignment pair and where the middle of the ink should land. The fractions near the edges are
// not 0 or 1, since the text has a width and height of its own.
struct AlignCase {
  TextHAlignment h;
  TextVAlignment v;
  float expect_x;  // ink centre, as a fraction of the box
  float expect_y;  // from the top
};

class TextAlignmentTest : public TextRasterizerTest,
                          public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignmentTest, AlignmentMovesTheInkInsideTheBox) {
  const AlignCase& c = GetParam();
  const Size box{600, 300};
  RasterizedText out = Draw("Hi", 50, box, c.h, c.v);
  ASSERT_EQ(out.image.width, 600);
  ASSERT_EQ(out.image.height, 300);
  auto ink = InkOf(out.image);
  ASSERT_TRUE(ink.Any());
  // The ink's own extent is the tolerance. For left and top the target is 0.03 * 600 = 18 across
  // and 0.1 * 300 = 30 down; for right and bottom it is 582 and 270. A text put at the wrong side
  // misses by hundreds of pixels.
  int ink_w = ink.max_x - ink.min_x;
  int ink_h = ink.max_y - ink.min_y;
  // Within the text's own size of where the alignment puts it.
  EXPECT_NEAR(ink.CenterX(), c.expect_x * box.width, ink_w) << ink.min_x << ".." << ink.max_x;
  EXPECT_NEAR(ink.CenterY(), c.expect_y * box.height, ink_h) << ink.min_y << ".." << ink.max_y;
}

// Each horizontal and each vertical setting occurs at least once, and some pairs mix an edge with
// a centre, so swapped axes would fail.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TextAlignmentTest,
    ::testing::Values(AlignCase{TextHAlignment::kLeft, TextVAlignment::kTop, 0.03f, 0.1f},
                      AlignCase{TextHAlignment::kCenter, TextVAlignment::kCenter, 0.5f, 0.5f},
                      AlignCase{TextHAlignment::kRight, TextVAlignment::kBottom, 0.97f, 0.9f},
                      AlignCase{TextHAlignment::kCenter, TextVAlignment::kTop, 0.5f, 0.1f},
                      AlignCase{TextHAlignment::kRight, TextVAlignment::kCenter, 0.97f, 0.5f}));

// The long first line sets the width of the box. The short "i" must then sit in the last quarter,
// which it would not do if the lines were aligned as one block.
TEST_F(TextRasterizerTest, EachLineIsAlignedOnItsOwn) {
  RasterizedText out = Draw("WWWWWW\ni", 40, {}, TextHAlignment::kRight);
  formats::Image second_line = out.image;
  // Keep only the second line's rows.
  for (int y = 0; y < out.line_height; ++y) {
    for (int x = 0; x < out.image.width; ++x) {
      // Clearing alpha is enough to hide the first line, because InkOf looks at no other channel.
      second_line.rgba[(static_cast<size_t>(y) * out.image.width + x) * 4 + 3] = 0;
    }
  }
  auto ink = InkOf(second_line);
  ASSERT_TRUE(ink.Any());
  EXPECT_GT(ink.min_x, out.image.width * 3 / 4);
}

// A height of 0 sets no limit, so the box grows by one line height per wrapped line. The width
// stays at the 150 asked for, whatever the longest line measures.
TEST_F(TextRasterizerTest, AWidthWrapsAtSpaces) {
  RasterizedText out = Draw("one two three four five six", 30, {150, 0});
  EXPECT_GE(out.line_count, 3);
  EXPECT_EQ(out.box.width, 150);
  EXPECT_EQ(out.box.height, out.line_count * out.line_height);
}

// Empty text is a success with an empty picture, which Draw checks, and not the missing value an
// unusable font gives. In the second text 0xff can never occur in UTF-8, and 0xc3 needs a
// continuation byte that "(" is not; the letters around them must still be drawn.
TEST_F(TextRasterizerTest, EmptyTextHasNoBoxAndBadUtf8StillDraws) {
  RasterizedText empty = Draw("");
  EXPECT_TRUE(empty.image.Empty());
  EXPECT_EQ(empty.box, Size());
  EXPECT_EQ(empty.line_count, 0);
  RasterizedText bad = Draw("a\xff\xc3(b");
  EXPECT_TRUE(InkOf(bad.image).Any());
}

// Covers a path that does not exist and a file that exists but holds no font. The capture is made
// anew for each, so each failure must log exactly one line naming its own file.
TEST(TextRasterizerErrorsTest, UnusableFontFileGivesNothingAndOneLine) {
  auto junk = std::filesystem::temp_directory_path() / "zk_text_junk_font.ttf";
  std::ofstream(junk) << "this is not a font";
  for (const std::string& file : {std::string("/nonexistent/zk-font.ttf"), junk.string()}) {
    LogCapture log;
    EXPECT_FALSE(RasterizeText({"Hello", file, 20, {}, {}, {}}).has_value());
    ASSERT_EQ(log.Lines().size(), 1u) << file;
    EXPECT_NE(log.Lines()[0].find(file), std::string::npos);
  }
  std::filesystem::remove(junk);
}

}  // namespace
}  // namespace zk
