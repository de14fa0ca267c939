#include "desktop/script.h"

#include <gtest/gtest.h>

namespace zk::desktop {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptTest, ParsesEveryCommandWithItsLine) {
  const std::string text =
      "# a demo\n"
      "wait 1.5\n"
      "frames 10   # trailing comment\n"
      "\n"
      "until-screen MainScreen\n"
      "until-screen LevelScreen 12\n"
      "tap 384 512\n"
      "down 1 2\nmove 3 4\nup 5 6\n"
      "drag 10 20 30 40 0.5\n"
      "key back\nbackground\nforeground\n"
      "shot out/title.png\n"
      "dump out/title.json\n";
  ScriptError error;
  auto script = ParseScript(text, &error);
  ASSERT_TRUE(script) << error.line << ": " << error.message;
  const auto& c = script->commands;
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c[0].kind, Kind::kWait);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_DOUBLE_EQ(c[0].numbers[0], 1.5);
  EXPECT_EQ(c[1].kind, Kind::kFrames);
  EXPECT_EQ(c[2].kind, Kind::kUntilScreen);
  EXPECT_EQ(c[2].text, "MainScreen");
  EXPECT_TRUE(c[2].numbers.empty());
  EXPECT_EQ(c[3].numbers, std::vector<double>{12});
  EXPECT_EQ(c[4].kind, Kind::kTap);
  EXPECT_EQ(c[4].numbers, (std::vector<double>{384, 512}));
  EXPECT_EQ(c[8].kind, Kind::kDrag);
  EXPECT_EQ(c[8].numbers.size(), 5u);
  EXPECT_EQ(c[9].kind, Kind::kKeyBack);
  EXPECT_EQ(c[12].text, "out/title.png");
  EXPECT_EQ(c[13].kind, Kind::kDump);
  EXPECT_EQ(c[13].line, 16);
}

TEST(ScriptTest, TheLongestTimesAreAccepted) {
  ScriptError error;
  const auto script = ParseScript("frames 5184000\nwait 86400\nuntil-screen A 86400\n", &error);
  ASSERT_TRUE(script) << error.message;
  EXPECT_EQ(script->commands.size(), 3u);
}

TEST(ScriptTest, BadLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"wait\n", 1},
      {"wait 1\nwait x\n", 2},
      {"wait -1\n", 1},
      {"frames 1.5\n", 1},
      {"tap 1\n", 1},
      {"tap 1 2 3\n", 1},
      {"key home\n", 1},
      {"\n\njump 1 2\n", 3},
      {"until-screen\n", 1},
      {"until-screen A 1 2\n", 1},
      {"drag 1 2 3 4 -1\n", 1},
      {"wait inf\n", 1},
      {"shot\n", 1},
      // Beyond the types the runner steps with, or a day of game time.
      {"frames 1e10\n", 1},
      {"wait 1\nframes 2147483648\n", 2},
      {"wait 1e300\n", 1},
      {"# a comment\nwait 1e17\n", 2},
      {"until-screen A 1e17\n", 1},
      {"drag 1 2 3 4 1e17\n", 1},
      {"frames 5184001\n", 1},
      {"wait 86401\n", 1},
  };
  for (const Case& c : cases) {
    ScriptError error;
    EXPECT_FALSE(ParseScript(c.text, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_FALSE(error.message.empty()) << c.text;
  }
}

}  // namespace
}  // namespace zk::desktop
