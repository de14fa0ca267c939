/*
 * Small plist texts are built in memory, parsed into a PlistValue and handed to ParseSheetIndex,
 * and the resulting SheetIndex is compared field by field. Formats 2 and 3 are read from
 * hand-written XML, and an index made in code goes out through MakeSheetIndexPlist and WritePlist
 * and must come back equal. The rect and point strings that carry the geometry are also tried on
 * their own, good and bad. A table of sheets that are valid plists but invalid indexes must each
 * give no result and one log line naming the sheet.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/formats/sprite_sheet.h"
#include "tests/formats/log_capture.h"

namespace zk::formats {
namespace {

using testing::LogCapture;

// The span only views the bytes of the text, which outlive the call. The plist name differs from
// the names the tests give ParseSheetIndex, so the two stages can be told apart in a log.
std::optional<PlistValue> Parse(const std::string& text) {
  return ParsePlist({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, "t.plist");
}

// Gives only the value of a format 2 frame, so the caller must put the key with the frame's name
// before it. There is no sourceColorRect here, so every good sheet built from it also shows that
// the key may be left out.
std::string Frame2(const std::string& rect, bool rotated = false) {
  return "<dict><key>frame</key><string>" + rect +
         "</string><key>offset</key><string>{-1.5,2}</string><key>rotated</key>" +
         (rotated ? "<true/>" : "<false/>") +
         "<key>sourceSize</key><string>{40,50}</string></dict>";
}

// The frames text is pasted in as it stands, as alternating keys and dicts. Format and size are
// pasted in the same way, so a case can spoil one of them and keep the rest of the sheet sound.
std::string Sheet(const std::string& frames, const std::string& format = "2",
                  const std::string& size = "{256,128}") {
  return "<plist><dict><key>frames</key><dict>" + frames +
         "</dict><key>metadata</key><dict><key>format</key><integer>" + format +
         "</integer><key>size</key><string>" + size +
         "</string><key>realTextureFileName</key><string>Zelki2Makeup-1.pvr.ccz</string>"
         "</dict></dict></plist>";
}

TEST(SheetIndexTest, ReadsFormat2) {
  // The second rect has spaces around its braces and commas, which the reader must accept. It is
  // rotated, so its 20 x 60 picture takes up 60 x 20 in the texture, while the rect read back
  // keeps the unrotated 20 x 60.
  auto plist = Parse(Sheet("<key>eye.png</key>" + Frame2("{{2,4},{30,40}}") + "<key>lip.png</key>" +
                           Frame2("{ { 100 , 0 } , { 20 , 60 } }", true)));
  ASSERT_TRUE(plist.has_value());
  auto index = ParseSheetIndex(*plist, "Zelki2Makeup-1.plist");
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(index->texture_file, "Zelki2Makeup-1.pvr.ccz");
  EXPECT_EQ(index->texture_size, Size(256, 128));
  ASSERT_EQ(index->frames.size(), 2u);
  EXPECT_EQ(index->frames[0].name, "eye.png");
  EXPECT_EQ(index->frames[0].frame, Rect(2, 4, 30, 40));
  EXPECT_EQ(index->frames[0].offset, Vec2(-1.5f, 2));
  EXPECT_FALSE(index->frames[0].rotated);
  EXPECT_EQ(index->frames[0].source_size, Size(40, 50));
  EXPECT_EQ(index->frames[1].frame, Rect(100, 0, 20, 60));
  EXPECT_TRUE(index->frames[1].rotated);
}

TEST(SheetIndexTest, ReadsFormat3) {
  // Format 3 has its own key names and gives the size twice. Here spriteSize and the size in
  // textureRect are both 16 x 8; the format3_size_mismatch case below shows that a sheet where
  // they differ is refused.
  const std::string frame =
      "<key>blush.png</key><dict><key>aliases</key><array/>"
      "<key>spriteOffset</key><string>{0,-3}</string><key>spriteSize</key><string>{16,8}</string>"
      "<key>spriteSourceSize</key><string>{20,14}</string>"
      "<key>textureRect</key><string>{{5,6},{16,8}}</string>"
      "<key>textureRotated</key><true/></dict>";
  auto plist = Parse(Sheet(frame, "3"));
  ASSERT_TRUE(plist.has_value());
  auto index = ParseSheetIndex(*plist, "s3.plist");
  ASSERT_TRUE(index.has_value());
  ASSERT_EQ(index->frames.size(), 1u);
  const SheetFrame& f = index->frames[0];
  EXPECT_EQ(f.frame, Rect(5, 6, 16, 8));
  EXPECT_EQ(f.offset, Vec2(0, -3));
  EXPECT_TRUE(f.rotated);
  EXPECT_EQ(f.source_size, Size(20, 14));
}

TEST(SheetIndexTest, MadePlistRoundTripsThroughText) {
  SheetIndex index;
  index.texture_file = "Zelki2Makeup-2.pvr.ccz";
  index.texture_size = Size(512, 256);
  // 10.5 and 0.25 have exact binary forms, so writing them as text and reading them back can be
  // compared with plain equality.
  index.frames.push_back({"a.png", Rect(0, 0, 10.5f, 20), Vec2(0.25f, -1), false, Size(12, 22),
                          Rect(1, 2, 10.5f, 20)});
  index.frames.push_back(
      {"b.png", Rect(300, 10, 100, 50), Vec2(0, 0), true, Size(100, 50), Rect(0, 0, 100, 50)});
  auto plist = Parse(WritePlist(MakeSheetIndexPlist(index)));
  ASSERT_TRUE(plist.has_value());
  auto back = ParseSheetIndex(*plist, "made.plist");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->texture_file, index.texture_file);
  EXPECT_EQ(back->texture_size, index.texture_size);
  ASSERT_EQ(back->frames.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back->frames[i].name, index.frames[i].name);
    EXPECT_EQ(back->frames[i].frame, index.frames[i].frame);
    EXPECT_EQ(back->frames[i].offset, index.frames[i].offset);
    EXPECT_EQ(back->frames[i].rotated, index.frames[i].rotated);
    EXPECT_EQ(back->frames[i].source_size, index.frames[i].source_size);
    EXPECT_EQ(back->frames[i].source_color_rect, index.frames[i].source_color_rect);
  }
}

// An empty optional never equals a value, so the first three checks also fail if the text is
// refused. Spaces, signs, fractions and exponents are accepted: 2e1 reads as 20.
TEST(SheetIndexTest, GeometryStrings) {
  EXPECT_EQ(ParseRectString("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
  EXPECT_EQ(ParseRectString(" {{-1.5, 2e1}, {0,0}} "), Rect(-1.5f, 20, 0, 0));
  EXPECT_EQ(ParsePointString("{7,-8}"), Vec2(7, -8));
  // Each text breaks one part of the grammar: a missing number, brace or comma, a third pair, text
  // after the end, or a number that is not finite.
  for (const char* bad :
       {"", "{1,2}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2}{3,4}}", "{{1,2},{3,4}}x",
        "{{a,2},{3,4}}", "{{1,2},{3,4},{5,6}}", "{{nan,0},{1,1}}"}) {
    EXPECT_FALSE(ParseRectString(bad).has_value()) << bad;
  }
  for (const char* bad : {"", "{1}", "{1,2", "1,2", "{1,2}}", "{1,,2}", "{inf,1}"}) {
    EXPECT_FALSE(ParsePointString(bad).has_value()) << bad;
  }
}

class BadSheetTest : public ::testing::TestWithParam<std::pair<const char*, std::string>> {};

TEST_P(BadSheetTest, LogsOneLineAndReturnsNothing) {
  auto plist = Parse(GetParam().second);
  // Proves that the refusal below comes from reading the sheet and not from the XML.
  ASSERT_TRUE(plist.has_value()) << "the case must be a valid plist";
  // Capture starts after the plist is parsed, so the single line counted below can only come from
  // ParseSheetIndex.
  LogCapture log;
  EXPECT_FALSE(ParseSheetIndex(*plist, "Zelki2Makeup-3.plist").has_value());
  EXPECT_TRUE(log.OneLineNaming("Zelki2Makeup-3.plist"))
      << (log.lines().empty() ? "no line" : log.lines()[0]);
}

// The texture is 256 x 128 unless a case says otherwise. In outside_texture the right edge is 250
// + 10 = 260, past 256. In rotated_outside_texture the 40 x 10 frame stands 40 high once turned,
// so it ends at 100 + 40 = 140, past 128; unturned it would end at 110 and fit. The first member
// of each pair becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSheetTest,
    ::testing::Values(
        std::pair{"bad_rect", Sheet("<key>a</key>" + Frame2("{{1,2},{3}}"))},
        std::pair{"negative_size", Sheet("<key>a</key>" + Frame2("{{1,2},{-3,4}}"))},
        std::pair{"outside_texture", Sheet("<key>a</key>" + Frame2("{{250,0},{10,10}}"))},
        std::pair{"rotated_outside_texture",
                  Sheet("<key>a</key>" + Frame2("{{0,100},{40,10}}", true))},
        std::pair{"missing_offset",
                  Sheet("<key>a</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
                        "<key>sourceSize</key><string>{1,1}</string></dict>")},
        std::pair{"rect_not_string",
                  Sheet("<key>a</key><dict><key>frame</key><integer>4</integer></dict>")},
        std::pair{
            "rotated_not_bool",
            Sheet("<key>a</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>rotated</key>"
                  "<string>maybe</string><key>sourceSize</key><string>{1,1}</string></dict>")},
        std::pair{
            "bad_color_rect",
            Sheet(
                "<key>a</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
                "<key>offset</key><string>{0,0}</string><key>sourceColorRect</key>"
                "<string>{{0,0},{1}}</string><key>sourceSize</key><string>{1,1}</string></dict>")},
        std::pair{"frame_not_dict", Sheet("<key>a</key><string>x</string>")},
        std::pair{"format_1", Sheet("", "1")},
        std::pair{"bad_texture_size", Sheet("", "2", "{256}")},
        std::pair{
            "format3_size_mismatch",
            Sheet("<key>a</key><dict><key>spriteOffset</key><string>{0,0}</string><key>spriteSize</"
                  "key>"
                  "<string>{9,9}</string><key>spriteSourceSize</key><string>{8,8}</"
                  "string><key>textureRect"
                  "</key><string>{{0,0},{8,8}}</string><key>textureRotated</key><false/></dict>",
                  "3")},
        std::pair{"no_frames",
                  std::string("<plist><dict><key>metadata</key><dict/></dict></plist>")},
        std::pair{"not_a_dict", std::string("<plist><array/></plist>")}),
    [](const auto& param_info) { return std::string(param_info.param.first); });

}  // namespace
}  // namespace zk::formats
