/*
 * Feeds atlas text to ParseAtlas and compares the pages and regions that come back with the
 * numbers in the text. Two constants cover the older one-property-per-value layout and the newer
 * packed one, and regions are looked up by name in the parsed result. A table of malformed inputs
 * then drives one parameterised test, which expects a false result and a single captured error
 * line.
 */
#include <gtest/gtest.h>

#include "skeleton/atlas.h"
#include "skeleton_test_support.h"

namespace zk::skel {
namespace {

using testing::LogCapture;

// The older atlas syntax: leading blank line, xy/size/orig/offset, rotate true.
constexpr const char* kOldAtlas = R"(
doll.png
size: 512,256
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 2, 4
  size: 100, 200
  orig: 110, 210
  offset: 3, 5
  index: -1
arm
  rotate: true
  xy: 300, 10
  size: 20, 60
  orig: 20, 60
  offset: 0, 0
  index: 2
)";

// Newer syntax: bounds, offsets, rotate in degrees, pma; two pages.
constexpr const char* kNewAtlas =
    "doll.png\n"
    "\tsize: 640, 480\n"
    "\tfilter: Nearest, MipMapLinearLinear\n"
    "\trepeat: xy\n"
    "\tpma: true\n"
    "head\n"
    "\tbounds: 372, 100, 26, 108\n"
    "\toffsets: 2, 3, 30, 112\n"
    "\trotate: 90\n"
    "\n"
    "extra.png\n"
    "\tsize: 64, 64\n"
    "\tformat: RGB565\n"
    "dot\n"
    "\tbounds: 1, 2, 3, 4\n";

TEST(AtlasTest, ReadsTheOlderSyntax) {
  const auto atlas = ParseAtlas(kOldAtlas, "old.atlas");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->pages.size(), 1u);
  const AtlasPage& page = atlas->pages[0];
  EXPECT_EQ(page.name, "doll.png");
  EXPECT_EQ(page.width, 512);
  EXPECT_EQ(page.height, 256);
  EXPECT_EQ(page.min_filter, "Linear");
  // "repeat: none" has to leave both axes off, so one check covers the pair.
  EXPECT_FALSE(page.repeat_x || page.repeat_y);
  ASSERT_EQ(atlas->regions.size(), 2u);
  const AtlasRegion* body = atlas->FindRegion("body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->x, 2);
  EXPECT_EQ(body->y, 4);
  EXPECT_EQ(body->width, 100);
  EXPECT_EQ(body->height, 200);
  EXPECT_EQ(body->orig_width, 110);
  EXPECT_EQ(body->orig_height, 210);
  EXPECT_EQ(body->offset_x, 3);
  EXPECT_EQ(body->offset_y, 5);
  EXPECT_EQ(body->degrees, 0);
  const AtlasRegion* arm = atlas->FindRegion("arm");
  ASSERT_NE(arm, nullptr);
  // The older "rotate: true" has to come out as 90, the same value that the newer "rotate: 90"
  // gives.
  EXPECT_EQ(arm->degrees, 90);
  EXPECT_EQ(arm->index, 2);
}

TEST(AtlasTest, ReadsBoundsSyntaxWithSeveralPages) {
  const auto atlas = ParseAtlas(kNewAtlas, "new.atlas");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->pages.size(), 2u);
  EXPECT_TRUE(atlas->pages[0].premultiplied);
  EXPECT_TRUE(atlas->pages[0].repeat_x && atlas->pages[0].repeat_y);
  // The filter line gives the minifying filter first, so the second word is the one expected here.
  EXPECT_EQ(atlas->pages[0].mag_filter, "MipMapLinearLinear");
  EXPECT_EQ(atlas->pages[1].format, "RGB565");
  const AtlasRegion* head = atlas->FindRegion("head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->page, 0);
  EXPECT_EQ(head->degrees, 90);
  // Width and height stay as written in bounds, 26 by 108, and are not swapped for the 90 degree
  // turn.
  EXPECT_EQ(head->width, 26);
  EXPECT_EQ(head->height, 108);
  // The four offsets values are the x and y offset followed by the original width and height.
  EXPECT_EQ(head->offset_x, 2);
  EXPECT_EQ(head->offset_y, 3);
  EXPECT_EQ(head->orig_width, 30);
  EXPECT_EQ(head->orig_height, 112);
  const AtlasRegion* dot = atlas->FindRegion("dot");
  ASSERT_NE(dot, nullptr);
  // The blank line before "extra.png" starts a new page, and regions after it belong to page 1.
  EXPECT_EQ(dot->page, 1);
  // Without offsets the original size is the packed size.
  EXPECT_EQ(dot->orig_width, 3);
  EXPECT_EQ(dot->orig_height, 4);
  EXPECT_EQ(atlas->FindRegion("Dot"), nullptr);
}

// The name becomes the test's suffix, so it must be unique and alphanumeric. The reason is a
// substring expected in the log line.
struct BadAtlas {
  const char* name;
  const char* text;
  const char* reason;
};

class MalformedAtlasTest : public ::testing::TestWithParam<BadAtlas> {};

TEST_P(MalformedAtlasTest, LogsOneLineNamingTheFile) {
  LogCapture log;
  EXPECT_FALSE(ParseAtlas(GetParam().text, "bad.atlas"));
  const auto errors = log.Errors();
  // This must be an ASSERT, because the checks below index errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bad.atlas"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedAtlasTest,
    ::testing::Values(BadAtlas{"Empty", "", "no page"},
                      BadAtlas{"PropertyFirst", "size: 1, 2\npage.png\n", "before any page"},
                      BadAtlas{"RegionWithoutSize", "p.png\nsize: 4,4\nr\n  xy: 1, 1\n", "no size"},
                      BadAtlas{"NotANumber", "p.png\nr\n bounds: 1, x, 3, 4\n", "\"bounds\""},
                      BadAtlas{"TooFewValues", "p.png\nr\n bounds: 1, 2, 3\n", "\"bounds\""},
                      BadAtlas{"BadPageSize", "p.png\nsize: -4, 4\n", "\"size\""}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace zk::skel
