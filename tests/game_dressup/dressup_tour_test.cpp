// The tour script played through the desktop runner headless, from the mode
// select screen into the dress-up activity; its dumps are checked stage by
// stage so the script and the screen stay in step.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using nlohmann::json;

// Set once by the test before the runner starts; Dump() and the final clean-up read it from here.
std::filesystem::path& TourDir() {
  static std::filesystem::path dir;
  return dir;
}

// The dump of a stage, or null after a failure that names the file; callers
// assert that it is not null.
json Dump(const std::string& name) {
  const std::filesystem::path file = TourDir() / "tour" / (name + ".json");
  std::ifstream in(file);
  if (!in) {
    ADD_FAILURE() << "the runner wrote no dump " << file;
    return json();
  }
  // With exceptions turned off, malformed text yields a discarded value, which is not an object,
  // so the check below reports it together with valid JSON of the wrong kind.
  json dump = json::parse(in, nullptr, false);
  if (!dump.is_object()) {
    ADD_FAILURE() << file << " is not a JSON object";
    return json();
  }
  return dump;
}
// The activity layer (the running scene's first child), or nullptr after a
// failure that says what the dump lacks; callers assert on it.
const json* View(const json& dump) {
  // The returned pointer refers into `dump`, so the caller must keep the dump in a variable for as
  // long as it uses the view.
  const auto tree = dump.find("tree");
  if (tree == dump.end() || !tree->contains("children") || !(*tree)["children"].is_array() ||
      (*tree)["children"].empty()) {
    ADD_FAILURE() << "the dump holds no running scene with a child";
    return nullptr;
  }
  return &(*tree)["children"][0];
}
// Looks at direct children only and returns the first match; an empty `image` accepts any picture.
// A missing child is not a failure here, so callers assert on the result. `node` must have a
// "children" entry, because the const lookup cannot add one.
const json* Child(const json& node, const std::string& type, const std::string& image = "") {
  for (const json& c : node["children"]) {
    if (c["type"] == type && (image.empty() || c.value("image", "") == image)) return &c;
  }
  return nullptr;
}
// The doll layers drawn, by image.
std::set<std::string> DrawnLayers(const json& dump) {
  // An empty set comes back when the view or the skeleton is missing. A check that an image is
  // absent would then pass, but the failure already recorded still fails the test.
  std::set<std::string> out;
  const json* view = View(dump);
  if (!view) return out;
  const json* skeleton = Child(*view, "Skeleton");
  if (!skeleton) {
    ADD_FAILURE() << "the activity holds no Skeleton node";
    return out;
  }
  for (const json& c : (*skeleton)["children"]) {
    if (c["drawn"]) out.insert(c.value("image", ""));
  }
  return out;
}

// Each stage check is a void function because ASSERT_* returns from the function it stands in; a
// failed assertion ends that stage alone.
void EntersWithTheStartLook() {
  const json start = Dump("01-start");
  ASSERT_FALSE(start.is_null());
  EXPECT_EQ(start["screen"], "DressupView");
  EXPECT_EQ(start["look"]["DressNo"], 1);
  const std::set<std::string> drawn = DrawnLayers(start);
  for (const char* image : {"dress_1_back.png", "dress_1.png", "dress_1_front.png",
                            "dress_1_front_gold.png", "dressup_hair_1.png"}) {
    EXPECT_TRUE(drawn.count(image)) << image;
  }
  // rfind with position 0 matches only at the start of the name: "top_4_front.png" gives 0 and
  // fails, "dress_1.png" gives npos and passes. A top must not be drawn while a dress is worn.
  for (const std::string& image : drawn) EXPECT_NE(image.rfind("top_", 0), 0u) << image;
}

void ThumbnailTapsFitTheDressAndTheNecklace() {
  const json dress = Dump("02-dress-2");
  ASSERT_FALSE(dress.is_null());
  EXPECT_EQ(dress["look"]["DressNo"], 2);
  std::set<std::string> drawn = DrawnLayers(dress);
  EXPECT_TRUE(drawn.count("dress_2.png") && drawn.count("dress_2_front.png") &&
              drawn.count("dress_2_back_gold.png"));
  // Fitting dress 2 must replace dress 1, not draw over it.
  EXPECT_FALSE(drawn.count("dress_1.png"));

  const json necklace = Dump("05-necklace-2");
  ASSERT_FALSE(necklace.is_null());
  EXPECT_EQ(necklace["look"]["NeckLaceNo"], 2);
  // The necklace is added to the look: the dress chosen in the earlier stage has to survive it,
  // both in the stored number and in the drawn layers.
  EXPECT_EQ(necklace["look"]["DressNo"], 2);
  drawn = DrawnLayers(necklace);
  EXPECT_TRUE(drawn.count("dressup_necklace_2.png"));
  EXPECT_TRUE(drawn.count("dress_2.png"));
}

void NextShowsPageTwoAndHidesTheList() {
  const json page = Dump("03-page-2");
  ASSERT_FALSE(page.is_null());
  const json* view_node = View(page);
  ASSERT_NE(view_node, nullptr);
  const json& view = *view_node;
  int pages_in_front = 0;
  for (const json& c : view["children"]) {
    // A page counts as in front when its box starts at x 0. Both conditions on type and z narrow
    // the search to page layers, so a count of 2 would mean that the old page had not moved away,
    // and 0 that the new one had not arrived.
    if (c["type"] == "Layer" && c["z"] == 5 && c["bbox"][0] == 0) ++pages_in_front;
  }
  EXPECT_EQ(pages_in_front, 1);
  const json* next = Child(view, "Sprite", "btn_game_next_normal.png");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ((*next)["opacity"], 150);
  const json* slider = Child(view, "Slider");
  ASSERT_NE(slider, nullptr);
  EXPECT_FALSE((*slider)["drawn"]);
}

void SliderRecoloursTheOpenCategoryAndPreviewHidesTheInterface() {
  const json bar = Dump("06-bar-open");
  ASSERT_FALSE(bar.is_null());
  const json* bar_view = View(bar);
  ASSERT_NE(bar_view, nullptr);
  const json* menu = Child(*bar_view, "Menu");
  ASSERT_NE(menu, nullptr);
  for (const json& item : (*menu)["children"]) EXPECT_TRUE(item["drawn"]) << item.dump();

  const json moved = Dump("07-slider-moved");
  ASSERT_FALSE(moved.is_null());
  // The two percentages together show that the slider wrote to the open category alone: the
  // necklace has moved off zero while the dress is still at it.
  EXPECT_GT(moved["look"]["NecklacePercent"].get<double>(), 0.0);
  EXPECT_EQ(moved["look"]["DressPercent"].get<double>(), 0.0);
  const json* moved_view = View(moved);
  ASSERT_NE(moved_view, nullptr);
  const json* skeleton = Child(*moved_view, "Skeleton");
  ASSERT_NE(skeleton, nullptr);
  const json* necklace = Child(*skeleton, "Sprite", "dressup_necklace_2.png");
  ASSERT_NE(necklace, nullptr);
  EXPECT_EQ(necklace->value("program", ""), "hue_program");

  const json preview = Dump("08-preview-on");
  ASSERT_FALSE(preview.is_null());
  EXPECT_EQ(preview["look"]["isPreviewOn"], true);
  const json* preview_view = View(preview);
  ASSERT_NE(preview_view, nullptr);
  const json& view = *preview_view;
  // The hidden sprites must still be in the tree, with "drawn" false; one that had been removed
  // would fail the null check instead.
  for (const char* hidden : {"option_panel_bottom.png", "btn_game_next_normal.png", "hand.png"}) {
    const json* node = Child(view, "Sprite", hidden);
    ASSERT_NE(node, nullptr) << hidden;
    EXPECT_FALSE((*node)["drawn"]) << hidden;
  }
  const json* slider = Child(view, "Slider");
  ASSERT_NE(slider, nullptr);
  // Preview puts the slider far outside the window, so its position is checked here and not its
  // "drawn" flag.
  EXPECT_EQ((*slider)["pos"][0], 50000);
}

// One run of the runner, checked stage by stage.
TEST(DressupTourTest, RunsThroughTheActivity) {
  // The process id keeps runs going on at the same time apart; the removal below clears what an
  // earlier process with the same id may have left.
  TourDir() =
      std::filesystem::temp_directory_path() / ("zk_dressup_tour_" + std::to_string(::getpid()));
  std::filesystem::remove_all(TourDir());
  std::filesystem::create_directories(TourDir());
  // The cd makes the relative data, cache and log paths land in the tour folder, where Dump() also
  // expects the "tour" folder. ZK_RUNNER and ZK_TOUR_SCRIPT must be string literals, since they
  // are joined to their neighbours at compile time, and the single quotes keep paths with spaces
  // whole.
  const std::string command = "cd '" + TourDir().string() +
                              "' && '" ZK_RUNNER
                              "' --headless --mute --data-dir data --cache-dir cache"
                              " --script '" ZK_TOUR_SCRIPT "' > runner.log 2>&1";
  // A failed cd also gives a non-zero status, because && then skips the runner. Returning here
  // leaves the folder in place with its log.
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (TourDir() / "runner.log");
  // Every pair has the same type, a const char* and a pointer to a void function without
  // arguments, which the braced list needs; a check with another signature would not compile here.
  for (const auto& [stage, check] :
       {std::pair{"start", &EntersWithTheStartLook},
        std::pair{"thumbnails", &ThumbnailTapsFitTheDressAndTheNecklace},
        std::pair{"page 2", &NextShowsPageTwoAndHidesTheList},
        std::pair{"slider and preview",
                  &SliderRecoloursTheOpenCategoryAndPreviewHidesTheInterface}}) {
    // Names the stage in each failure reported from inside the check; later stages run even when
    // this one fails.
    SCOPED_TRACE(stage);
    check();
  }
  // After a failure the dumps and the log stay on disk for inspection.
  if (!HasFailure()) std::filesystem::remove_all(TourDir());
}

}  // namespace
