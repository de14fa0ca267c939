// The font resolver of a device without fontconfig: families, aliases and
// the default sans font from a platform font list (a fixture list here).
#include "engine/text/font_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/text/text_test_support.h"

namespace zk {
namespace {

using testing_text::LogCapture;

// The folder put in front of the file names the list gives, and then the list itself. The cases
// below compare paths as text and open no font.
const FontListPaths kFixture{"/fonts", ZK_TEST_FONT_LIST};

struct Case {
  const char* name;
  const char* file;  // under kFixture.font_dir
  const char* family;
  bool fallback;
};

// Each row gives the name asked for, then the file, family and fallback flag expected. An alias
// reports the family it leads to and does not count as a fallback: "Arial" gives "sans-serif" with
// the flag false. The flag is true where the name leads nowhere, which covers an alias whose
// target is absent and the empty name.
TEST(FontListTest, FamiliesAndAliasesGiveTheirFontAndUnknownNamesTheDefaultSans) {
  const Case cases[] = {
      {"sans-serif", "Roboto-Regular.ttf", "sans-serif", false},    // upright before italic
      {"SERIF", "NotoSerif-Regular.ttf", "serif", false},           // case is ignored
      {"Arial", "Roboto-Regular.ttf", "sans-serif", false},         // an alias
      {"sans-serif-bold", "Roboto-Bold.ttf", "sans-serif", false},  // an alias's weight
      {"georgia", "NotoSerif-Bold.ttf", "serif", false},
      {"Zk Unknown Family", "Roboto-Regular.ttf", "sans-serif", true},
      {"broken", "Roboto-Regular.ttf", "sans-serif", true},  // an alias to nothing
      {"", "Roboto-Regular.ttf", "sans-serif", true},        // not the family without a name
  };
  for (const Case& c : cases) {
    ResolvedFont font = ResolveFromFontList(c.name, kFixture);
    EXPECT_EQ(font.file, std::string("/fonts/") + c.file) << c.name;
    EXPECT_EQ(font.family, c.family) << c.name;
    EXPECT_EQ(font.fallback, c.fallback) << c.name;
  }
}

// Gives each test its own folder, named after the test, so that it can write a small list of its
// own. The folder is removed before it is created as well as afterwards, because a run that broke
// off may have left files that would change a lookup.
class FontListFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zk_font_list_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }
  std::filesystem::path dir_;
};

// The first family has no name and is passed over, so "cursive" supplies the default. Neither font
// file is written to the folder: the answer comes from the list alone.
TEST_F(FontListFilesTest, AListWithoutADefaultFamilyFallsBackToItsFirstNamedFamily) {
  Write("fonts.xml",
        "<familyset><family><font>NoName.ttf</font></family>"
        "<family name=\"cursive\"><font weight=\"400\">Cursive.ttf</font></family></familyset>");
  ResolvedFont font = ResolveFromFontList("Arial", {dir_.string(), (dir_ / "fonts.xml").string()});
  EXPECT_EQ(font.file, dir_.string() + "/Cursive.ttf");
  EXPECT_TRUE(font.fallback);
}

// The resolver looks for Roboto in the font folder when the list cannot be parsed. An empty file
// is enough to be found, so its presence counts here and not its content.
TEST_F(FontListFilesTest, AnUnreadableListIsLoggedAndTheDirectorysRobotoIsUsed) {
  Write("fonts.xml", "<familyset><family name=\"sans-serif\">");  // cut short
  Write("Roboto-Regular.ttf", "");
  LogCapture log;
  const std::string list = (dir_ / "fonts.xml").string();
  ResolvedFont font = ResolveFromFontList("Arial", {dir_.string(), list});
  EXPECT_EQ(font.file, dir_.string() + "/Roboto-Regular.ttf");
  EXPECT_TRUE(font.fallback);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(list), std::string::npos) << log.Lines()[0];

  std::filesystem::remove(dir_ / "Roboto-Regular.ttf");
  font = ResolveFromFontList("Arial", {dir_.string(), (dir_ / "missing.xml").string()});
  EXPECT_EQ(font.file, "");  // no list and no default font: nothing at all
}

// The first font names a path and not a plain file name, so it is dropped and the family's next
// font is taken, although that one has weight 700. The family itself stays usable.
TEST_F(FontListFilesTest, AFileNameWithAFolderInTheListIsNeverUsed) {
  Write("fonts.xml",
        "<familyset><family name=\"sans-serif\"><font>../../etc/passwd</font>"
        "<font weight=\"700\">Safe.ttf</font></family></familyset>");
  ResolvedFont font =
      ResolveFromFontList("sans-serif", {dir_.string(), (dir_ / "fonts.xml").string()});
  EXPECT_EQ(font.file, dir_.string() + "/Safe.ttf");
}

}  // namespace
}  // namespace zk
