// The runner plays tests/game_makeup/makeup_tour.zks headless from the title
// screen into the make-up activity; its dumps are read back as JSON.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The first drawn node of the dumped tree that shows `image`.
const json* FindDrawn(const json& node, const std::string& image) {
  if (node.value("image", "") == image && node.value("drawn", false)) return &node;
  if (node.contains("children")) {
    for (const json& child : node["children"]) {
      if (const json* found = FindDrawn(child, image)) return found;
    }
  }
  return nullptr;
}

TEST(MakeUpTour, TitleToMakeUpThenHairPencilAndSpongeShowInTheDumps) {
  const fs::path dir = fs::temp_directory_path() / ("zk_makeup_tour_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Shots and dumps of the script land in the scratch folder.
  std::ifstream in(ZK_TOUR_SCRIPT);
  ASSERT_TRUE(in) << ZK_TOUR_SCRIPT;
  std::ostringstream script;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("shot ", 0) == 0 || line.rfind("dump ", 0) == 0) {
      line.insert(5, dir.string() + "/");
    }
    script << line << "\n";
  }
  std::ofstream(dir / "tour.zks") << script.str();
  const std::string command =
      std::string("'") + ZK_ZELKIANA_BIN + "' --headless --mute --archive '" + ZK_ASSET_ARCHIVE +
      "' --data-dir '" + (dir / "data").string() + "/' --cache-dir '" + (dir / "cache").string() +
      "' --script '" + (dir / "tour.zks").string() + "' >'" + (dir / "out.txt").string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  std::stringstream output;
  output << std::ifstream(dir / "out.txt").rdbuf();
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output.str();

  // A dump of the script, or null after a failure that names the file.
  auto dump = [&](const char* name) {
    std::ifstream file(dir / name);
    if (!file) {
      ADD_FAILURE() << "the runner wrote no dump " << (dir / name);
      return json();
    }
    json parsed = json::parse(file, nullptr, false);
    if (!parsed.is_object()) {
      ADD_FAILURE() << (dir / name) << " is not a JSON object";
      return json();
    }
    return parsed;
  };
  const json start = dump("makeup-1.json");
  const json hair = dump("makeup-1-hair.json");
  const json pencil = dump("makeup-2-pencil.json");
  const json sponge = dump("makeup-4-sponge.json");
  for (const json* d : {&start, &hair, &pencil, &sponge}) ASSERT_FALSE(d->is_null());
  for (const json* d : {&start, &hair, &pencil, &sponge}) EXPECT_EQ((*d)["screen"], "MakeUpView");
  EXPECT_EQ(start["look"]["HairNo"], 0);
  EXPECT_NE(FindDrawn(start["tree"], "makeup_hair_1.png"), nullptr);
  // Picture 2 of the hairstyle list, a style with a back part.
  EXPECT_EQ(hair["look"]["HairNo"], 2);
  EXPECT_NE(FindDrawn(hair["tree"], "makeup_hair_2.png"), nullptr);
  EXPECT_NE(FindDrawn(hair["tree"], "makeup_hair_2_back.png"), nullptr);
  EXPECT_EQ(pencil["look"]["WhicheyeBrow"], 1);
  EXPECT_NE(FindDrawn(pencil["tree"], "makeup_eyebrow_ (1).png"), nullptr);
  // Half a second of rubbing over the lid: the glow counts as on.
  EXPECT_EQ(sponge["look"]["IsEyeGlow"], true);
  const json* glow = FindDrawn(sponge["tree"], "makeup_eyeshadow_glow.png");
  ASSERT_NE(glow, nullptr);
  EXPECT_GT((*glow)["opacity"].get<int>(), 0);
  EXPECT_LT((*glow)["opacity"].get<int>(), 255);
  for (const char* shot :
       {"makeup-1.png", "makeup-1-hair.png", "makeup-2-pencil.png", "makeup-4-sponge.png"}) {
    EXPECT_GT(fs::file_size(dir / shot), 0u) << shot;
  }
  fs::remove_all(dir);
}

}  // namespace
