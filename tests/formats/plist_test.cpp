/*
 * Checks the property-list reader and writer against each other and against handwritten XML. One
 * test writes a value tree and parses it back, another reads values through the converting
 * accessors, and a table of malformed texts must each be refused with one error line naming the
 * file. Wrap supplies the XML shell, so that most inputs state just the part under test, and
 * AsBytes adapts text to the byte span the parser takes.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/formats/plist.h"
#include "tests/formats/log_capture.h"
#include "tests/formats/plist_values.h"

namespace zk::formats {
namespace {

using testing::LogCapture;

// Returns a view without copying, so the text must outlive the span.
std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

using testing::V;

// Adds no DOCTYPE, so parsing its output also shows that the reader does not require one. The body
// is inserted unescaped, which lets the malformed cases pass broken markup through.
std::string Wrap(std::string_view body) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + std::string(body) + "</plist>";
}

// The values are picked to break lossy conversions. Markup characters appear in both a key and a
// string, a string of two spaces must not be trimmed away, and the 7-byte blob needs base64
// padding.
TEST(PlistTest, WriteThenParseRoundTripsEveryType) {
  PlistDict inner;
  inner["flag"] = V(true);
  inner["off"] = V(false);
  inner["escaped <&> text"] = V(std::string("a < b && c > d"));
  PlistDict root;
  // This is -(2^53 + 1), which a double cannot hold; a reader that went through floating point
  // would return a neighbouring integer.
  root["count"] = V(int64_t{-9007199254740993});
  root["ratio"] = V(0.1);
  root["tiny"] = V(1e-300);
  root["name"] = V(std::string("Zelki2Makeup-0.pvr.ccz"));
  root["space"] = V(std::string("  "));
  root["blob"] = V(PlistValue::Data{0, 1, 2, 253, 254, 255, 7});
  root["list"] = V(PlistArray{V(int64_t{1}), V(std::string("two")), V(PlistArray{}), V(inner)});
  root["nested"] = V(inner);
  const PlistValue original = V(root);

  const std::string text = WritePlist(original);
  // The declaration is looked for in the text because a successful parse would not prove it is
  // there.
  EXPECT_NE(text.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
  LogCapture log;
  auto parsed = ParsePlist(AsBytes(text), "round.plist");
  ASSERT_TRUE(parsed.has_value()) << text;
  // Variant equality compares the stored type as well as the value, so a boolean that came back as
  // an integer would fail.
  EXPECT_EQ(parsed->Get(), original.Get());
  EXPECT_TRUE(log.lines().empty());
}

// The accessors convert on demand: " 42.5 " reads as a number despite its spaces, the integer 7
// reads as 7.0 and as true, and "YES" reads as true. A word that is no number gives an empty
// optional, and an absent key gives a null pointer.
TEST(PlistTest, ReadsDatesAsStringsAndNumbersFromStrings) {
  const std::string text = Wrap(
      "<dict><key>when</key><date>2015-03-01T10:00:00Z</date>"
      "<key>n</key><string> 42.5 </string><key>i</key><integer>7</integer>"
      "<key>word</key><string>seven</string><key>yes</key><string>YES</string></dict>");
  auto parsed = ParsePlist(AsBytes(text), "mixed.plist");
  ASSERT_TRUE(parsed.has_value());
  ASSERT_NE(parsed->Find("when"), nullptr);
  EXPECT_EQ(*parsed->Find("when")->AsString(), "2015-03-01T10:00:00Z");
  EXPECT_EQ(parsed->Find("n")->AsNumber(), 42.5);
  EXPECT_EQ(parsed->Find("i")->AsNumber(), 7.0);
  EXPECT_FALSE(parsed->Find("word")->AsNumber().has_value());
  EXPECT_EQ(parsed->Find("yes")->AsBool(), true);
  EXPECT_EQ(parsed->Find("i")->AsBool(), true);
  EXPECT_EQ(parsed->Find("absent"), nullptr);
}

// Opens all the arrays before closing them, so depth counts nesting levels, not siblings.
std::string DeepArrays(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<array>";
  for (int i = 0; i < depth; ++i) s += "</array>";
  return s;
}

// The text is an owning string because many cases are built at run time; a pointer into such a
// temporary would dangle by the time the test runs.
struct MalformedCase {
  const char* name;
  std::string text;
};

class MalformedPlistTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedPlistTest, LogsOneLineAndReturnsNothing) {
  LogCapture log;
  EXPECT_FALSE(ParsePlist(AsBytes(GetParam().text), "res/broken.plist").has_value());
  EXPECT_TRUE(log.OneLineNaming("res/broken.plist"))
      << (log.lines().empty() ? "no line" : log.lines()[0]);
}

// Numbers must use up their whole element, so "12abc" and "1.2.3" fail instead of giving 12 or
// 1.2, and the overflow case exceeds the int64 maximum of about 9.2e18. A repeated key is refused
// even when both values agree. The 300 nested arrays lie beyond the depth limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedPlistTest,
    ::testing::Values(
        MalformedCase{"not_xml", "this is not xml"},
        MalformedCase{"unclosed_tag", Wrap("<dict><key>a</key><string>x</dict>")},
        MalformedCase{"empty", ""}, MalformedCase{"wrong_root", "<dict><key>a</key><true/></dict>"},
        MalformedCase{"two_roots", Wrap("<true/>") + "<plist><true/></plist>"},
        MalformedCase{"no_value", Wrap("")}, MalformedCase{"two_values", Wrap("<true/><false/>")},
        MalformedCase{"unknown_element", Wrap("<dict><key>a</key><float>1</float></dict>")},
        MalformedCase{"key_without_value", Wrap("<dict><key>a</key></dict>")},
        MalformedCase{"two_keys", Wrap("<dict><key>a</key><key>b</key><true/></dict>")},
        MalformedCase{"value_without_key", Wrap("<dict><true/></dict>")},
        MalformedCase{"duplicate_key", Wrap("<dict><key>a</key><true/><key>a</key><true/></dict>")},
        MalformedCase{"bad_integer", Wrap("<integer>12abc</integer>")},
        MalformedCase{"integer_overflow", Wrap("<integer>99999999999999999999</integer>")},
        MalformedCase{"real_in_integer", Wrap("<integer>1.5</integer>")},
        MalformedCase{"bad_real", Wrap("<real>1.2.3</real>")},
        MalformedCase{"nan_real", Wrap("<real>nan</real>")},
        MalformedCase{"bad_base64", Wrap("<data>@@@@</data>")},
        MalformedCase{"text_in_dict", Wrap("<dict>loose<key>a</key><true/></dict>")},
        MalformedCase{"element_in_string", Wrap("<string>a<b/></string>")},
        MalformedCase{"too_deep", Wrap(DeepArrays(300))}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace zk::formats
