// The road from launch to the loading screen's routing on the generated pack:
// every picture, particle definition and sound a screen names is found, the
// screens report their analytics names, the music starts once, and after
// each screen change only the new screen's textures stay alive.
#include <gtest/gtest.h>

#include "Classes/ActivityRoutes.h"
#include "Classes/AssetCatalogue.h"
#include "Classes/HostNatives.h"
#include "Classes/LevelScreen.h"
#include "Classes/LoadingScreen.h"
#include "Classes/MainScreen.h"
#include "Classes/testSplash.h"
#include "tests/game_e2e/pack_fixture.h"

namespace {

using game_e2e::RunningScreen;
namespace cat = catalogue;

constexpr zk::Vec2 kPlay{153, 470};
constexpr zk::Vec2 kDressup{170, 393};
constexpr zk::Vec2 kMakeup{317.5f, 905};
constexpr zk::Vec2 kHome{35, 992};

const std::string kBackground = cat::FormatPattern(cat::kBackgroundPattern, 1);

const std::set<std::string>& SplashFiles() {
  static const std::set<std::string> files{cat::kSplashImage};
  return files;
}
const std::set<std::string>& TitleFiles() {
  static const std::set<std::string> files{kBackground,
                                           cat::kTitleDollBody,
                                           cat::kTitleDollDressBack,
                                           cat::kTitleDollHairBack,
                                           cat::kTitleDollEyeOpen,
                                           cat::kTitleDollEyeClose,
                                           cat::kTitleDollHairFront,
                                           cat::kTitleLogo,
                                           cat::kTitlePlayButton,
                                           cat::kTitleRateButton,
                                           cat::kTitleMusicOnButton,
                                           cat::kParticleTexture,
                                           cat::kParticleSoftTexture};
  return files;
}
const std::set<std::string>& ModeSelectFiles() {
  static const std::set<std::string> files{
      cat::kModeSelectBackground, cat::kModeSelectDressupButton, cat::kModeSelectMakeupButton,
      cat::kModeSelectHomeButton, cat::kParticleTexture,         cat::kParticleSoftTexture};
  return files;
}
std::set<std::string> LoadingFiles(int pictures) {
  std::set<std::string> files{kBackground};
  for (int i = 1; i <= pictures; ++i) files.insert(cat::FormatPattern(cat::kLoadingPattern, i));
  return files;
}

// The sprites' image names of the running screen.
std::multiset<std::string> ScreenImages() {
  std::multiset<std::string> images;
  if (zk::Scene* scene = zk::Director::Get().GetRunningScene()) {
    game_e2e::CollectImages(scene, images);
  }
  return images;
}

size_t ParticleSystems(const zk::Node* node) {
  size_t n = dynamic_cast<const zk::ParticleSystem*>(node) != nullptr;
  for (const zk::Node* child : node->GetChildren()) n += ParticleSystems(child);
  return n;
}
size_t RunningParticleSystems() {
  const zk::Scene* scene = zk::Director::Get().GetRunningScene();
  return scene ? ParticleSystems(scene) : 0;
}

class PackFlowTest : public game_e2e::PackTest {
 protected:
  void SetUp() override {
    PackTest::SetUp();
    Unregister();
  }
  void TearDown() override {
    Unregister();
    PackTest::TearDown();
  }
  static void Unregister() {
    ActivityRoutes::Register(ActivityRoutes::kDressup, nullptr);
    ActivityRoutes::Register(ActivityRoutes::kMakeup, nullptr);
  }
  size_t ScreenReports(const std::string& screen) const {
    return plugins_.Count("SetScreen:ZelkiDoll-2 : " + screen + "|ZelkiDoll-2 : " + screen);
  }
};

TEST_F(PackFlowTest, LaunchToTheLoadingScreenLoadsEveryAssetAndKeepsOneScreenResident) {
  Launch();
  // Launch may register activities; this road is the one without them.
  Unregister();
  ASSERT_NE(RunningScreen<testSplash>(), nullptr);
  EXPECT_EQ(ScreenImages(), (std::multiset<std::string>{cat::kSplashImage}));
  ExpectOnlyResident(SplashFiles());

  // The host unpacks on request; the pack is already in place.
  driver_.Advance(1.6);
  ASSERT_EQ(host_.CallsOf("unzipResources").size(), 1u);
  HostNatives::UnzipFinished(true);
  ASSERT_TRUE(Reach<MainScreen>(1));
  EXPECT_EQ(ScreenImages(),
            (std::multiset<std::string>{kBackground, cat::kTitleDollBody, cat::kTitleDollDressBack,
                                        cat::kTitleDollHairBack, cat::kTitleDollEyeOpen,
                                        cat::kTitleDollEyeClose, cat::kTitleDollHairFront,
                                        cat::kTitleLogo, cat::kTitlePlayButton,
                                        cat::kTitleRateButton, cat::kTitleMusicOnButton}));
  EXPECT_EQ(RunningParticleSystems(), 2u);
  ExpectOnlyResident(TitleFiles());
  const game_e2e::Residency first_title = game_e2e::CurrentResidency();
  EXPECT_EQ(ScreenReports("MainScreen"), 1u);

  driver_.TapDesign(kPlay);
  EXPECT_EQ(RunningParticleSystems(), 3u);  // the burst on play
  ASSERT_TRUE(Reach<LevelScreen>(2));
  EXPECT_EQ(ScreenImages(),
            (std::multiset<std::string>{cat::kModeSelectBackground, cat::kModeSelectDressupButton,
                                        cat::kModeSelectMakeupButton, cat::kModeSelectHomeButton}));
  EXPECT_EQ(RunningParticleSystems(), 4u);
  ExpectOnlyResident(ModeSelectFiles());
  EXPECT_EQ(ScreenReports("LevelScreen"), 1u);

  // Home and back: the second title holds exactly what the first did.
  driver_.Advance(0.5);
  driver_.TapDesign(kHome);
  ASSERT_TRUE(Reach<MainScreen>(2));
  ExpectOnlyResident(TitleFiles());
  EXPECT_EQ(game_e2e::CurrentResidency().resident_bytes, first_title.resident_bytes);
  driver_.TapDesign(kPlay);
  ASSERT_TRUE(Reach<LevelScreen>(2));
  ExpectOnlyResident(ModeSelectFiles());

  driver_.Advance(0.5);
  driver_.TapDesign(kDressup);
  EXPECT_EQ(WHichLevel, 1);
  ASSERT_TRUE(Reach<LoadingScreen>(1.5));
  EXPECT_EQ(ScreenImages(), (std::multiset<std::string>{kBackground, "loading_1.png"}));
  ExpectOnlyResident(LoadingFiles(1));
  driver_.Advance(1.1);  // the cycle has shown all three pictures
  ExpectOnlyResident(LoadingFiles(3));

  // No dress-up activity yet: the routing falls back to the mode-select screen.
  ASSERT_TRUE(Reach<LevelScreen>(5));
  EXPECT_EQ(driver_.LogCount("no scene for this level"), 1u);
  ExpectOnlyResident(ModeSelectFiles());

  EXPECT_EQ(MissingFileLines(), std::vector<std::string>{});
  EXPECT_EQ(ScreenReports("MainScreen"), 2u);
  EXPECT_EQ(ScreenReports("LevelScreen"), 3u);
  // The music starts once per run, looped, and is never stopped.
  EXPECT_EQ(
      AudioCalls("PlayBackgroundMusic"),
      (std::vector<std::string>{"PlayBackgroundMusic:" + std::string(cat::kMusicBackground)}));
  EXPECT_TRUE(AudioCalls("StopBackgroundMusic").empty());
  ASSERT_FALSE(audio_->Calls().empty());
  for (const auto& call : audio_->Calls()) {
    if (call.call == "PlayBackgroundMusic") {
      EXPECT_EQ(call.loop, true);
    }
  }
  // Clicks on play (twice), home and dress-up, each with its sound from the pack.
  EXPECT_EQ(
      AudioCalls("PlayEffect"),
      (std::vector<std::string>{"PlayEffect:btn_click_main.mp3", "PlayEffect:btn_click.mp3",
                                "PlayEffect:btn_click_main.mp3", "PlayEffect:btn_click.mp3"}));
}

struct RouteCase {
  const char* name;
  friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
  int level;
  size_t fallback_lines;
};

class LoadingRoutes : public PackFlowTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(LoadingRoutes, LeadToTheModeSelectScreenWithOnlyItsArtResident) {
  const RouteCase& c = GetParam();
  UsePackPaths();
  WHichLevel = c.level;
  zk::Director::Get().RunWithScene(LoadingScreen::createScene());
  driver_.Step();
  ASSERT_NE(RunningScreen<LoadingScreen>(), nullptr);
  ExpectOnlyResident(LoadingFiles(1));
  ASSERT_TRUE(Reach<LevelScreen>(6));
  ExpectOnlyResident(ModeSelectFiles());
  EXPECT_EQ(driver_.LogCount("no scene for this level"), c.fallback_lines);
  // The fallback's assertion log is two lines; nothing else is an error.
  EXPECT_EQ(ErrorLines().size(), 2 * c.fallback_lines);
  EXPECT_EQ(WHichLevel, c.level);
}

INSTANTIATE_TEST_SUITE_P(Levels, LoadingRoutes,
                         ::testing::Values(RouteCase{"ModeSelect", 0, 0},
                                           RouteCase{"UnregisteredDressup", 1, 1},
                                           RouteCase{"UnregisteredMakeup", 2, 1}),
                         [](const ::testing::TestParamInfo<RouteCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(PackFlowTest, MakeupButtonOnThePackLeadsThroughLoadingWithItsBurst) {
  UsePackPaths();
  zk::Director::Get().RunWithScene(LevelScreen::createScene());
  driver_.Step();
  driver_.Advance(0.5);  // grown in
  driver_.TapDesign(kMakeup);
  EXPECT_EQ(WHichLevel, 2);
  EXPECT_EQ(RunningParticleSystems(), 5u);  // four of the screen, one burst
  ASSERT_TRUE(Reach<LoadingScreen>(1.5));
  ExpectOnlyResident(LoadingFiles(1));
  EXPECT_EQ(MissingFileLines(), std::vector<std::string>{});
}

// The title doll's pictures are placed at points of the body picture's own
// pixels, so the pack's body must span that pixel space for them to sit on it
// (a few pixels of soft edge may stand over).
TEST_F(PackFlowTest, TitleDollPicturesSitOnTheBody) {
  constexpr float kSoftEdge = 4;
  UsePackPaths();
  zk::Director::Get().RunWithScene(MainScreen::createScene());
  driver_.Step();
  MainScreen* title = RunningScreen<MainScreen>();
  ASSERT_NE(title, nullptr);
  const zk::Sprite* body = title->GetDollBody();
  ASSERT_NE(body, nullptr);
  const zk::Size size = body->GetContentSize();
  ASSERT_EQ(body->GetChildren().size(), 5u);
  for (const zk::Node* part : body->GetChildren()) {
    const auto* sprite = dynamic_cast<const zk::Sprite*>(part);
    ASSERT_NE(sprite, nullptr);
    const zk::Rect box = part->GetBoundingBox();  // in the body's pixels
    EXPECT_GE(box.MinX(), -kSoftEdge) << sprite->GetImageName();
    EXPECT_GE(box.MinY(), -kSoftEdge) << sprite->GetImageName();
    EXPECT_LE(box.MaxX(), size.width + kSoftEdge) << sprite->GetImageName();
    EXPECT_LE(box.MaxY(), size.height + kSoftEdge) << sprite->GetImageName();
  }
}

}  // namespace
