// The title, mode-select and loading screens driven by taps on a 768 x 1024
// window, with the audio, host and plug-in calls they make.
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <variant>

#include "Classes/ActivityRoutes.h"
#include "Classes/AppDelegate.h"
#include "Classes/LevelScreen.h"
#include "Classes/LoadingScreen.h"
#include "Classes/LookState.h"
#include "Classes/MainScreen.h"
#include "Classes/ScreenKit.h"
#include "Classes/ScreenNames.h"
#include "Classes/testSplash.h"
#include "engine/core/transition_fade.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "tests/game/screen_test_support.h"

namespace {

using game_testing::RunningScreen;

// Points in the 768 x 1024 design space, given to TapDesign. They are written out and not read
// from the buttons, so moving a button in a screen means changing its point here.
constexpr zk::Vec2 kPlay{153, 470};
constexpr zk::Vec2 kRate{55, 259};
constexpr zk::Vec2 kMusic{55, 159};
constexpr zk::Vec2 kDressup{170, 393};
constexpr zk::Vec2 kMakeup{317.5f, 905};
constexpr zk::Vec2 kHome{35, 992};

class FrontScreensTest : public game_testing::ScreenTest {
 protected:
  // Routes are registered through static calls and would outlast the fixture, so a builder left by
  // one test could answer in the next. Registering null takes a builder away.
  void TearDown() override {
    ActivityRoutes::Register(ActivityRoutes::kDressup, nullptr);
    ActivityRoutes::Register(ActivityRoutes::kMakeup, nullptr);
    ScreenTest::TearDown();
  }
  // Steps through a fade until the screen of class T runs.
  template <class T>
  bool ReachScreen(double timeout) {
    // Returns as soon as the screen runs, and false if the timeout passes first, so callers wrap
    // it in an ASSERT before they use the screen.
    return driver_.StepUntil([] { return RunningScreen<T>() != nullptr; }, timeout);
  }
};

// --- title screen

TEST_F(FrontScreensTest, TitleStartsTheMusicOncePerRun) {
  Run(MainScreen::createScene());
  EXPECT_EQ(AudioCalls("PlayBackgroundMusic"),
            (std::vector<std::string>{"PlayBackgroundMusic:zelki_doll_bg.mp3"}));
  EXPECT_EQ(audio_->Calls().front().loop, true);
  EXPECT_EQ(plugins_.Count("SetScreen:ZelkiDoll-2 : MainScreen|ZelkiDoll-2 : MainScreen"), 1u);
  EXPECT_EQ(host_.Methods(), (std::vector<std::string>{"showMoreButton(1)"}));
  // Back to the title through the mode-select screen: the music goes on.
  driver_.TapDesign(kPlay);
  ASSERT_TRUE(ReachScreen<LevelScreen>(3));
  driver_.TapDesign(kHome);
  ASSERT_TRUE(ReachScreen<MainScreen>(3));
  // The count covers both visits to the title. The second title is a new object, so the knowledge
  // that the music already plays can't live in the screen itself.
  EXPECT_EQ(AudioCalls("PlayBackgroundMusic").size(), 1u);
  EXPECT_TRUE(AudioCalls("StopBackgroundMusic").empty());
}

TEST_F(FrontScreensTest, MusicButtonSwitchesVolumesAndItsImageSurvivesARebuild) {
  Run(MainScreen::createScene());
  // Drops the calls made while the title was built, so the three counted below all come from the
  // tap.
  audio_->Clear();
  driver_.TapDesign(kMusic);
  EXPECT_FALSE(Sound_flag);
  const auto& off = audio_->Calls();
  ASSERT_EQ(off.size(), 3u);
  EXPECT_EQ(off[0].call, "PlayEffect");  // heard before the volumes drop
  EXPECT_EQ(off[0].file, "btn_click.mp3");
  EXPECT_EQ(off[1].call, "SetBackgroundMusicVolume");
  EXPECT_EQ(off[1].volume, 0.0f);
  EXPECT_EQ(off[2].call, "SetEffectsVolume");
  // The effects volume drops to a tiny positive number and not to 0.0f as the music does, and the
  // exact value is part of the check.
  EXPECT_EQ(off[2].volume, 1.17549435e-38f);
  MainScreen* title = RunningScreen<MainScreen>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetMusicButton()->GetImageName(), catalogue::kTitleMusicOffButton);

  // The new title has to choose its button picture from Sound_flag, which is still false. Its
  // button is reached through a newly fetched pointer, because the old title has been replaced.
  zk::Director::Get().ReplaceScene(MainScreen::createScene());
  driver_.Step();
  MainScreen* rebuilt = RunningScreen<MainScreen>();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->GetMusicButton()->GetImageName(), catalogue::kTitleMusicOffButton);

  audio_->Clear();
  driver_.Advance(0.3);  // past the press animation
  driver_.TapDesign(kMusic);
  EXPECT_TRUE(Sound_flag);
  // The volumes pass through std::to_string, which prints six decimals, so 1 appears as 1.000000.
  EXPECT_EQ(AudioCalls(), (std::vector<std::string>{"PlayEffect:btn_click.mp3",
                                                    "SetBackgroundMusicVolume:1.000000",
                                                    "SetEffectsVolume:1.000000"}));
  EXPECT_EQ(rebuilt->GetMusicButton()->GetImageName(), catalogue::kTitleMusicOnButton);
}

TEST_F(FrontScreensTest, PlayClosesTheGateIsUsedOnceAndFadesToModeSelect) {
  Run(MainScreen::createScene());
  MainScreen* title = RunningScreen<MainScreen>();
  ASSERT_NE(title, nullptr);
  audio_->Clear();
  driver_.TapDesign(kPlay);
  EXPECT_FALSE(GateOpen());
  // One step below the full 255, which the eye can hardly see but the test can read.
  EXPECT_EQ(title->GetPlayButton()->GetOpacity(), 254);
  EXPECT_EQ(AudioCalls("PlayEffect"), (std::vector<std::string>{"PlayEffect:btn_click_main.mp3"}));
  // With the gate closed neither tap may do anything: the click stays at one and the review prompt
  // at none.
  driver_.TapDesign(kPlay);
  driver_.TapDesign(kRate);
  EXPECT_EQ(AudioCalls("PlayEffect").size(), 1u);
  EXPECT_EQ(plugins_.Count("ShowReviewPrompt:true"), 0u);
  driver_.Advance(0.85);  // 58 frames since the tap
  EXPECT_EQ(RunningScreen<MainScreen>(), title);
  driver_.Advance(0.05);
  // While the fade runs, the running scene is the transition itself and not yet the mode-select
  // scene.
  EXPECT_NE(dynamic_cast<zk::TransitionFade*>(zk::Director::Get().GetRunningScene()), nullptr);
  ASSERT_TRUE(ReachScreen<LevelScreen>(0.6));
  // The gate that the play tap closed must be open again once the new screen runs, or none of its
  // buttons would answer.
  EXPECT_TRUE(GateOpen());
}

TEST_F(FrontScreensTest, RateOpensThePromptOncePerPressAnimation) {
  Run(MainScreen::createScene());
  // Two taps in a row give one prompt, since the button ignores taps while its press animation
  // runs. After 0.25 s that has ended and a third tap counts, making two.
  driver_.TapDesign(kRate);
  driver_.TapDesign(kRate);  // during the 0.2 s press
  EXPECT_EQ(plugins_.Count("ShowReviewPrompt:true"), 1u);
  driver_.Advance(0.25);
  driver_.TapDesign(kRate);
  EXPECT_EQ(plugins_.Count("ShowReviewPrompt:true"), 2u);
}

// Each button shows it is pressed while the finger is down. Those that lead
// to another screen close the input gate at once, so they stay pressed until
// their screen has gone; the others lift with the finger or a drag off them.
TEST_F(FrontScreensTest, TitleAndModeSelectButtonsShowTheyArePressedWhileTheFingerIsDown) {
  using game_testing::CentreInWindow;
  using game_testing::ShowsPressed;
  Run(MainScreen::createScene());
  MainScreen* title = RunningScreen<MainScreen>();
  ASSERT_NE(title, nullptr);
  for (const zk::Sprite* button : {title->GetRateButton(), title->GetMusicButton()}) {
    SCOPED_TRACE(button->GetImageName());
    EXPECT_FALSE(ShowsPressed(button));
    driver_.TouchDown(CentreInWindow(button));
    EXPECT_TRUE(ShowsPressed(button));
    driver_.TouchUp(CentreInWindow(button));
    EXPECT_FALSE(ShowsPressed(button));
    // The rate button is pressed again after this loop, so its animation must be over by then.
    driver_.Advance(0.3);  // past the press animation
  }
  EXPECT_FALSE(Sound_flag);  // the music tap did what it does
  driver_.TouchDown(CentreInWindow(title->GetRateButton()));
  // Dragging off the button lifts it while the finger is still down. The point is in window
  // coordinates and far from the button.
  driver_.TouchMove({700, 20});
  EXPECT_FALSE(ShowsPressed(title->GetRateButton()));
  driver_.TouchUp({700, 20});
  driver_.TouchDown(CentreInWindow(title->GetPlayButton()));
  EXPECT_TRUE(ShowsPressed(title->GetPlayButton()));
  driver_.TouchUp(CentreInWindow(title->GetPlayButton()));

  using Getter = zk::Sprite* (LevelScreen::*)() const;
  // Each of these buttons closes the gate when tapped, so each one gets a newly built screen. The
  // pointers to getters let one loop body serve all three.
  for (Getter get : {&LevelScreen::GetDressupButton, &LevelScreen::GetMakeupButton,
                     &LevelScreen::GetHomeButton}) {
    zk::Director::Get().ReplaceScene(LevelScreen::createScene());
    // The centre is worked out from the button's size and place on screen, so the button should
    // have reached full size before it is touched.
    driver_.Advance(0.6);  // the activity buttons have grown in
    LevelScreen* modes = RunningScreen<LevelScreen>();
    ASSERT_NE(modes, nullptr);
    const zk::Sprite* button = (modes->*get)();
    SCOPED_TRACE(button->GetImageName());
    EXPECT_FALSE(ShowsPressed(button));
    driver_.TouchDown(CentreInWindow(button));
    EXPECT_TRUE(ShowsPressed(button));
    driver_.TouchUp(CentreInWindow(button));
  }
}

// The last argument is a span and not an upper limit: the wait is the minimum plus the span times
// the random number over 2^32. For 2 and 4, zero gives 2 and 2^31 gives 2 + 4 * 0.5 = 4. The
// largest number with 4 and 5 comes to about 9, and rounding to float may reach 9 exactly, hence
// the "less or equal".
TEST_F(FrontScreensTest, WiggleWaitIsFixedFromOneRandomNumber) {
  EXPECT_FLOAT_EQ(screen_kit::WiggleWait(0, 2, 4), 2);
  EXPECT_FLOAT_EQ(screen_kit::WiggleWait(1u << 31, 2, 4), 4);
  EXPECT_LE(screen_kit::WiggleWait(0xffffffffu, 4, 5), 9);
  // The rate button's wiggle is the second drawn on the title screen.
  zk::SetRandomSeed(1234);
  // A second generator with the same seed and stream replays the screen's draws. The first number
  // belongs to another wiggle and is thrown away. The seed has to be set before the screen is
  // built, as the wait is drawn then.
  zk::Pcg32 same(1234, zk::Pcg32::kDefaultStream);
  same.Next();
  const float wait = screen_kit::WiggleWait(same.Next(), 2, 4);
  Run(MainScreen::createScene());
  MainScreen* title = RunningScreen<MainScreen>();
  ASSERT_NE(title, nullptr);
  zk::Sprite* rate = title->GetRateButton();
  const float base = rate->GetScaleX();
  // The first scale-up starts after both 0.2 s skews and the wait.
  int frames = 1;
  // The limit of 600 frames is 10 s, well past the longest possible start of 0.4 + 6 = 6.4 s, so a
  // wiggle that never starts ends the loop and fails the check below instead of hanging.
  while (rate->GetScaleX() <= base && frames < 600) {
    driver_.Step();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 0.4 + wait, 2.0 / 60);
}

// --- mode-select screen

TEST_F(FrontScreensTest, ModeSelectResetsTheLookOnEveryBuildButNotTheControls) {
  // Every value written here differs from what is expected after a reset, so a reset that did
  // nothing would show. WHichLevel and Sound_flag are controls and must keep what they were given.
  DressNo = 4;
  HairNo = 3;
  Hairpercent = 40;
  IsEyeGlow = true;
  WHichLevel = 2;
  Sound_flag = false;
  Run(LevelScreen::createScene());
  EXPECT_EQ(DressNo, 1);
  EXPECT_EQ(HairNo, 0);
  EXPECT_EQ(Hairpercent, 0.0f);
  EXPECT_FALSE(IsEyeGlow);
  EXPECT_EQ(WHichLevel, 2);
  EXPECT_FALSE(Sound_flag);
  EXPECT_TRUE(GateOpen());
  EXPECT_EQ(plugins_.Count("SetScreen:ZelkiDoll-2 : LevelScreen|ZelkiDoll-2 : LevelScreen"), 1u);
}

// Walks the whole look list: a value the reset forgets, or a control it
// touches, fails here by name.
TEST_F(FrontScreensTest, ModeSelectResetsEveryLookValueOfTheListAndNoControl) {
  // A value other than the start value, of the slot's own type.
  auto moved = [](const LookSlot& slot) {
    return std::visit(
        [](auto start) -> LookValue {
          // A bool can't take the + 7 route: true + 7 is 8, which turns back into true and would
          // leave the value unmoved.
          if constexpr (std::is_same_v<decltype(start), bool>) {
            return !start;
          } else {
            return static_cast<decltype(start)>(start + 7);
          }
        },
        slot.start);
  };
  // All slots are moved first and then read back, so that a write without effect is caught here.
  // Otherwise such a slot would look as if the screen had reset it.
  for (const LookSlot& slot : LookSlots()) WriteLook(slot, moved(slot));
  for (const LookSlot& slot : LookSlots())
    ASSERT_NE(ReadLook(slot), slot.start) << LookName(slot.var);

  Run(LevelScreen::createScene());

  size_t reset = 0;
  for (const LookSlot& slot : LookSlots()) {
    const bool control = slot.group == LookGroup::kControl;
    // A control must still hold its moved value, and every other slot its start value.
    EXPECT_EQ(ReadLook(slot), control ? moved(slot) : slot.start) << LookName(slot.var);
    reset += !control;
  }
  // Twenty-two item numbers, twenty-two hues and the two glow flags.
  EXPECT_EQ(reset, 46u);
}

TEST_F(FrontScreensTest, ActivityButtonsGrowInFromNothing) {
  Run(LevelScreen::createScene());
  LevelScreen* screen = RunningScreen<LevelScreen>();
  ASSERT_NE(screen, nullptr);
  // Checked right after the screen is built, while the growth has barely begun. Half a second
  // later the scale must be exactly 1, tested across on one button and upwards on the other.
  EXPECT_LT(screen->GetDressupButton()->GetScaleX(), 0.1f);
  driver_.Advance(0.5);
  EXPECT_FLOAT_EQ(screen->GetDressupButton()->GetScaleX(), 1);
  EXPECT_FLOAT_EQ(screen->GetMakeupButton()->GetScaleY(), 1);
}

struct LevelCase {
  const char* name;
  zk::Vec2 button;
  int level;
};

// The parameter comes in through WithParamInterface because the fixture is already a Test;
// TestWithParam would add a second Test base.
class ModeSelectButtons : public FrontScreensTest,
                          public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ModeSelectButtons, SetTheLevelAndOpenTheLoadingScreenOneSecondLater) {
  const LevelCase& c = GetParam();
  Run(LevelScreen::createScene());
  // Lets the buttons finish growing in before the tap.
  driver_.Advance(0.5);
  driver_.TapDesign(c.button);
  EXPECT_EQ(WHichLevel, c.level);
  EXPECT_FALSE(GateOpen());
  EXPECT_EQ(AudioCalls("PlayEffect"), (std::vector<std::string>{"PlayEffect:btn_click.mp3"}));
  // The other button does nothing during the wait.
  driver_.TapDesign(c.level == 1 ? kMakeup : kDressup);
  EXPECT_EQ(WHichLevel, c.level);
  // At 0.9 s after the taps mode-select must still run, and 0.1 s later the loading screen must
  // have taken over.
  driver_.Advance(0.9);
  EXPECT_NE(RunningScreen<LevelScreen>(), nullptr);
  driver_.Advance(0.1);
  EXPECT_NE(RunningScreen<LoadingScreen>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ModeSelectButtons,
                         ::testing::Values(LevelCase{"Dressup", kDressup, 1},
                                           LevelCase{"Makeup", kMakeup, 2}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(FrontScreensTest, HomeFadesBackToTheTitleAndKeepsTheLevel) {
  WHichLevel = 2;
  Run(LevelScreen::createScene());
  driver_.KeyPress(zk::KeyCode::kBack);  // no key listener here
  driver_.Step();
  EXPECT_NE(RunningScreen<LevelScreen>(), nullptr);
  driver_.TapDesign(kHome);
  // The gate closes on the tap itself and not when the fade ends.
  EXPECT_FALSE(GateOpen());
  ASSERT_TRUE(ReachScreen<MainScreen>(1));
  EXPECT_EQ(WHichLevel, 2);
}

// --- loading screen

TEST_F(FrontScreensTest, LoadingCyclesItsPicturesIgnoresTapsAndRoutesZeroAfterFiveAndAHalf) {
  // Level 0 has no activity, so the wait ends back at mode-select.
  WHichLevel = 0;
  Run(LoadingScreen::createScene());
  // Its timers count from the frame it entered in.
  const uint64_t entered = zk::Director::Get().GetFrameCount();
  EXPECT_FALSE(GateOpen());
  EXPECT_EQ(host_.Methods(), (std::vector<std::string>{"hideMoreButton()", "showMoreButton(4)"}));
  LoadingScreen* loading = RunningScreen<LoadingScreen>();
  ASSERT_NE(loading, nullptr);
  // Each change lands on the frame after its 0.5 s wait ends, so sample
  // one frame into every half second.
  std::vector<std::string> shown;
  driver_.Step();
  for (int i = 0; i < 5; ++i) {
    // Thirty frames are one 0.5 s step, so the samples fall on frames 31, 61, 91, 121 and 151 and
    // each sees one change. The first already shows loading_2.png, as loading_1.png is up from the
    // start.
    driver_.StepFrames(30);
    shown.push_back(loading->GetLoadingPicture()->GetImageName());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"loading_2.png", "loading_3.png", "loading_1.png",
                                             "loading_2.png", "loading_3.png"}));
  driver_.TapDesign({384, 70});
  EXPECT_NE(RunningScreen<LoadingScreen>(), nullptr);
  // 5.5 s is the 330th frame.
  ASSERT_TRUE(driver_.StepUntil([] { return RunningScreen<LevelScreen>() != nullptr; }, 6));
  // Counted in frames and not in seconds, so the frames used by the samples and the tap are
  // included and the result can be exact: 5.5 * 60 = 330.
  EXPECT_EQ(zk::Director::Get().GetFrameCount() - entered, 330u);
}

TEST_F(FrontScreensTest, BackgroundDuringTheWaitResumesWhereItStopped) {
  ASSERT_TRUE(driver_.Start(std::make_unique<AppDelegate>()));
  WHichLevel = 0;
  Run(LoadingScreen::createScene());
  driver_.Advance(3);
  driver_.EnterBackground();
  driver_.Advance(10);
  driver_.EnterForeground();
  // Only foreground time counts: 3 + 2.4 = 5.4 s is short of the 5.5 s wait, and 0.15 s more makes
  // 5.55. If the 10 s in the background counted, the screen would have gone by now.
  driver_.Advance(2.4);
  EXPECT_NE(RunningScreen<LoadingScreen>(), nullptr);
  driver_.Advance(0.15);
  EXPECT_NE(RunningScreen<LevelScreen>(), nullptr);
}

// A plain function, so its address can be registered as a builder. The scene holds no screen
// layer, so the tests know it by its name.
zk::Scene* FakeActivity() {
  zk::Scene* scene = zk::Scene::Create();
  scene->SetName("fake activity");
  return scene;
}

TEST_F(FrontScreensTest, ActivityLevelsGoWhereTheirBuilderSaysOrFallBackWithALog) {
  ActivityRoutes::Register(ActivityRoutes::kDressup, &FakeActivity);
  WHichLevel = 1;
  Run(LoadingScreen::createScene());
  driver_.Advance(5.5);
  EXPECT_EQ(zk::Director::Get().GetRunningScene()->GetName(), "fake activity");
  EXPECT_EQ(host_.Methods().back(), "hideMoreButton()");

  WHichLevel = 2;  // nothing registered for make-up
  // A new loading screen is needed for the second level, as the first has given way to the fake
  // activity. The 5.6 s leave a few frames beyond the wait for the fallback to take over.
  zk::Director::Get().ReplaceScene(LoadingScreen::createScene());
  driver_.Advance(5.6);
  EXPECT_NE(RunningScreen<LevelScreen>(), nullptr);
  EXPECT_TRUE(driver_.LogContains("no scene for this level"));
}

// --- the names scripts wait for

TEST_F(FrontScreensTest, EachScreenRunsALayerOfAClassTheScreenListNames) {
  using Create = zk::Scene* (*)();
  // Pairs the expected class name with the function that builds the screen. A screen added to the
  // game needs a row here to be covered.
  const std::pair<const char*, Create> screens[] = {{"testSplash", &testSplash::createScene},
                                                    {"MainScreen", &MainScreen::createScene},
                                                    {"LevelScreen", &LevelScreen::createScene},
                                                    {"LoadingScreen", &LoadingScreen::createScene}};
  bool first = true;
  for (const auto& [name, create] : screens) {
    zk::Scene* scene = create();
    ASSERT_NE(scene, nullptr) << name;
    ASSERT_FALSE(scene->GetChildren().empty()) << name;
    // The screen's layer must be the scene's first child, and the name it reports must be both the
    // expected one and an entry of kScreenClassNames.
    EXPECT_STREQ(scene->GetChildren().front()->ClassName(), name);
    EXPECT_NE(std::find(kScreenClassNames.begin(), kScreenClassNames.end(), name),
              kScreenClassNames.end())
        << name;
    // The first scene starts the director through Run; the later ones replace a scene that is
    // already running and need a frame to enter.
    if (first) {
      Run(scene);
      first = false;
    } else {
      zk::Director::Get().ReplaceScene(scene);
      driver_.Step();
    }
  }
}

}  // namespace
