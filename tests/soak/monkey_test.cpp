// The monkey itself: a seed replays, the printed script parses and replays
// the same run, the planner aims where the tree offers places, and each
// invariant catches its fault when one is put in on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Classes/DressupCatalogue.h"
#include "Classes/LookState.h"
#include "Classes/SavePopup.h"
#include "desktop/script.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "tests/soak/soak_fixture.h"
#include "tests/soak/soak_places.h"

namespace {

using soak::InvariantChecker;
using soak::Place;
using soak::PlaceKind;

// Everything a run leaves behind that a replay must match.
struct Outcome {
  std::string screen;
  uint64_t frame;  // counted from the title screen
  // One "name=value" string per look entry, in table order.
  std::vector<std::string> look;
  std::vector<std::string> audio;
  bool operator==(const Outcome&) const = default;
};
// gtest finds this overload by argument-dependent lookup and uses it when an Outcome comparison
// fails. Audio calls appear only as a count, so two outcomes can print alike and still differ
// there.
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << o.screen << " at frame " << o.frame << ", " << o.audio.size() << " audio calls, look:";
  for (const std::string& v : o.look) *os << " " << v;
}

class MonkeyTest : public soak::SoakTest {
 protected:
  // Subtracting title_frame_ leaves out the frames spent on launch and unpacking, so two runs
  // compare equal even if their start-up took a different number of frames.
  Outcome Now() const {
    Outcome o{
        soak::ScreenName(), zk::Director::Get().GetFrameCount() - title_frame_, {}, AudioCalls()};
    for (const LookEntry& e : LookStateTable()) {
      // The visitor takes whichever type the entry holds; a bool prints as 0 or 1 and a float with
      // six decimals.
      std::visit([&](auto v) { o.look.push_back(std::string(e.name) + "=" + std::to_string(v)); },
                 e.value);
    }
    return o;
  }
  // Hides the base method in order to note the frame count once the title screen is up. Now()
  // depends on that baseline.
  void StartGame(uint64_t seed) {
    SoakTest::StartGame(seed);
    title_frame_ = zk::Director::Get().GetFrameCount();
  }
  soak::MonkeyResult PlayFromTitle(uint64_t seed, uint64_t frames) {
    StartGame(seed);
    soak::Monkey::Options options;
    options.seed = seed;
    options.frames = frames;
    return Play(options);
  }
  uint64_t title_frame_ = 0;
};

TEST_F(MonkeyTest, TheSameSeedPlaysTheSameRunAndAnotherSeedDoesNot) {
  const soak::MonkeyResult first = PlayFromTitle(11, 1500);
  ASSERT_FALSE(first.failure) << first.failure->Describe();
  const Outcome first_end = Now();
  // Without the teardown and setup, look values and recorded audio calls from the first run could
  // leak into the second outcome.
  Restart();
  const soak::MonkeyResult again = PlayFromTitle(11, 1500);
  EXPECT_EQ(soak::ReplayScript(again.steps, 11), soak::ReplayScript(first.steps, 11));
  EXPECT_EQ(Now(), first_end);
  Restart();
  // Both scripts below are printed with seed 11, so a difference can come only from the steps and
  // not from the seed passed to the printer.
  const soak::MonkeyResult other = PlayFromTitle(12, 1500);
  EXPECT_NE(soak::ReplayScript(other.steps, 11), soak::ReplayScript(first.steps, 11));
}

TEST_F(MonkeyTest, ThePrintedScriptParsesAndReplaysTheRun) {
  const soak::MonkeyResult run = PlayFromTitle(5, 2400);
  ASSERT_FALSE(run.failure) << run.failure->Describe();
  // Guards against a trivial pass: a run with hardly any steps would replay equal without proving
  // much.
  ASSERT_GT(run.steps.size(), 20u);
  const Outcome end = Now();
  const std::string script = soak::ReplayScript(run.steps, 5);

  zk::desktop::ScriptError error;
  const auto parsed = zk::desktop::ParseScript(script, &error);
  ASSERT_TRUE(parsed) << "line " << error.line << ": " << error.message;
  // The script's opening lines add commands that belong to no step.
  EXPECT_GT(parsed->commands.size(), run.steps.size());

  Restart();
  // This repeats the start of SoakTest::StartGame by hand, because StartGame would also play
  // opening lines of its own, and here the ones in the printed script must do that work. The seed
  // has to be set before the launch, as in the recorded run.
  zk::SetRandomSeed(5);
  Launch();
  ASSERT_TRUE(driver_.StepUntil([this] { return !host_.CallsOf("unzipResources").empty(); }, 5));
  HostNatives::UnzipFinished(true);
  // The script is split at its first step so that the frame baseline can be read between the two
  // halves, at the same point where StartGame reads it. Played in one piece, the replay would have
  // no title frame to count from.
  const size_t prelude = script.find("# step 1:");
  std::string failed;
  ASSERT_TRUE(soak::PlayScript(driver_, script.substr(0, prelude), &failed)) << failed;
  title_frame_ = zk::Director::Get().GetFrameCount();
  ASSERT_TRUE(soak::PlayScript(driver_, script.substr(prelude), &failed)) << failed;
  EXPECT_EQ(Now(), end);
}

TEST_F(MonkeyTest, ABrokenInvariantStopsTheRunWithSeedStepAndReplay) {
  StartGame(3);
  soak::Monkey::Options options;
  options.seed = 3;
  options.frames = 6000;
  size_t injected_at = 0;
  // Runs before a step is played. The fault goes in once, at the first step from 8 on that finds a
  // screen layer; injected_at doubles as the "already done" flag, which works because 0 is never
  // an injection step.
  options.before_step = [&injected_at](size_t step) {
    auto* layer = const_cast<zk::Node*>(soak::ScreenLayer());
    if (injected_at || step < 8 || !layer) return;
    // One child with this tag is allowed, so it takes two to break the confirmation rule.
    layer->AddChild(zk::Node::Create(), 0, 9999);
    layer->AddChild(zk::Node::Create(), 0, 9999);
    injected_at = step;
  };
  const soak::MonkeyResult run = Play(options);
  ASSERT_TRUE(run.failure);
  ASSERT_GE(injected_at, 8u);
  const soak::Failure& f = *run.failure;
  // The violation must be pinned to the step before which the fault went in, not to a later one.
  EXPECT_EQ(f.step, injected_at);
  EXPECT_EQ(f.violation.invariant, "one leave confirmation");
  const std::string text = f.Describe();
  EXPECT_NE(text.find("seed 3, step " + std::to_string(injected_at)), std::string::npos) << text;
  EXPECT_NE(text.find("--seed 3 --script"), std::string::npos) << text;
  zk::desktop::ScriptError error;
  ASSERT_TRUE(zk::desktop::ParseScript(f.script, &error)) << error.message;
  size_t step_lines = 0;
  // Counts the step headings in the failure script. Steps are numbered from 1 and the failing one
  // is included, so a fault at step 8 leaves 8 headings. Searching on from at + 1 keeps the loop
  // from finding the same heading again.
  for (size_t at = f.script.find("# step "); at != std::string::npos;
       at = f.script.find("# step ", at + 1)) {
    ++step_lines;
  }
  EXPECT_EQ(step_lines, injected_at);
}

// --- the checker alone, on small scenes of named layers

class NamedLayer : public zk::Layer {
 public:
  // The name is stored after Init, so during Init the layer still reports an empty class name.
  static NamedLayer* Make(std::string name) {
    auto* layer = zk::CreateWith<NamedLayer>([](NamedLayer* l) { return l->Init(); });
    layer->name_ = std::move(name);
    return layer;
  }
  // ScreenLayer picks the first child of the scene with a non-empty class name, so this override
  // is what lets a bare layer pass for a game screen. The pointer is valid only while the layer
  // lives and its name is unchanged.
  const char* ClassName() const override { return name_.c_str(); }

 private:
  std::string name_;
};

// Drives the director directly, with no monkey and no launched game, so that a test controls
// exactly what the checker sees in each frame.
class CheckerTest : public game_e2e::PackTest {
 protected:
  void SetUp() override {
    PackTest::SetUp();
    UsePackPaths();
  }
  // A one-layer scene, run or replacing the running one.
  NamedLayer* Show(const std::string& name, const std::string& image = "") {
    // A new scene is built on every call. The checker tells screens apart by scene, so showing the
    // same name twice also counts as a change.
    zk::Scene* scene = zk::Scene::Create();
    NamedLayer* layer = NamedLayer::Make(name);
    scene->AddChild(layer);
    if (!image.empty()) layer->AddChild(zk::Sprite::Create(image));
    zk::Director& director = zk::Director::Get();
    if (director.GetRunningScene()) {
      director.ReplaceScene(scene);
    } else {
      director.RunWithScene(scene);
    }
    return layer;
  }
  // Plays all n frames even after a violation and returns the first one. The checker has to run
  // after each frame because it carries gate times and texture loads from one frame to the next.
  std::optional<soak::Violation> Frames(int n) {
    std::optional<soak::Violation> first;
    for (int i = 0; i < n; ++i) {
      zk::Director::Get().MainLoop();
      auto v = checker_.AfterFrame();
      if (v && !first) first = v;
    }
    return first;
  }
  // An empty string means that no invariant broke.
  std::string Broken(int frames) {
    const auto v = Frames(frames);
    return v ? v->invariant : "";
  }
  InvariantChecker checker_;
};

struct Fault {
  const char* name;
  std::function<void(NamedLayer*)> inject;
  const char* expected;  // "" when the state is allowed
};

class CheckerFaultTest : public CheckerTest, public ::testing::WithParamInterface<Fault> {};

// Read from the catalogue, so the cases for the last dress and one past it stay on the boundary
// when items are added.
const int kLastDress =
    catalogue::FindDressupCategory(catalogue::DressupCategory::kDress)->last_item;

// Where a rule has a limit, the rows tend to come in pairs: the last allowed value expects "" and
// the next one expects the invariant's name, as with percent 100 and 101.
const Fault kFaults[] = {
    {"one_confirmation", [](NamedLayer* l) { l->AddChild(zk::Node::Create(), 0, 9999); }, ""},
    {"two_confirmations",
     [](NamedLayer* l) {
       l->AddChild(zk::Node::Create(), 0, 9999);
       l->AddChild(zk::Node::Create(), 0, 9999);
     },
     "one leave confirmation"},
    {"flag_without_popup", [](NamedLayer*) { IsPopupOpen = true; }, "popup flag"},
    {"popup_with_flag", [](NamedLayer* l) { l->AddChild(SavePopup::create(), 1111); }, ""},
    {"popup_without_flag",
     [](NamedLayer* l) {
       // The flag is cleared after the popup is in place, because the row above shows that it is
       // already raised by then.
       l->AddChild(SavePopup::create(), 1111);
       IsPopupOpen = false;
     },
     "popup flag"},
    {"popup_closing_without_flag",
     [](NamedLayer* l) {
       // The checker takes an OK button at any opacity other than 255 as used. 254 is the smallest
       // step down, and it is enough to make the popup count as closing, so a cleared flag is then
       // correct.
       SavePopup* popup = SavePopup::create();
       l->AddChild(popup, 1111);
       popup->GetOkButton()->SetOpacity(254);
       IsPopupOpen = false;
     },
     ""},
    {"last_dress", [](NamedLayer*) { DressNo = kLastDress; }, ""},
    {"dress_past_the_catalogue", [](NamedLayer*) { DressNo = kLastDress + 1; },
     "look state in range"},
    {"negative_hair", [](NamedLayer*) { HairNo = -1; }, "look state in range"},
    {"lip_gloss_20", [](NamedLayer*) { LipsNo = 20; }, ""},
    {"eyelash_set_5", [](NamedLayer*) { WhichEyelash = 5; }, "look state in range"},
    {"liner_set", [](NamedLayer*) { WhichLiner = 1; }, "look state in range"},
    {"percent_100", [](NamedLayer*) { TopPercent = 100; }, ""},
    {"percent_past_100", [](NamedLayer*) { TopPercent = 101; }, "look state in range"},
    {"percent_not_whole", [](NamedLayer*) { LipsPercent = 50.5f; }, "look state in range"},
    {"level_3", [](NamedLayer*) { WHichLevel = 3; }, "look state in range"},
};

TEST_P(CheckerFaultTest, SeesTheFaultAndOnlyTheFault) {
  NamedLayer* layer = Show("DressupView");
  // The scene must pass before the fault goes in; otherwise the result below could come from
  // something left over.
  ASSERT_EQ(Broken(3), "");
  GetParam().inject(layer);
  // One frame is enough, since the confirmation, popup and look checks look only at the present
  // state.
  EXPECT_EQ(Broken(1), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, CheckerFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct GateCase {
  const char* screen;
  double closed_seconds;
  bool broken;
};

class CheckerGateTest : public CheckerTest, public ::testing::WithParamInterface<GateCase> {};

// Closed seconds become frames at 60 per second, so 1.5 s is 90 frames. The pairs of cases bracket
// each limit: the loading screen may stay closed for over 5 s, other screens for less than 1.8 s.
TEST_P(CheckerGateTest, AllowsOnlyTheScreensClosedPeriod) {
  Show(GetParam().screen);
  ASSERT_EQ(Broken(2), "");
  zk::Director::Get().GetEventDispatcher().SetEnabled(false);
  const int frames = static_cast<int>(GetParam().closed_seconds * 60);
  // A non-fatal check, so the gate is opened again below even when it fails.
  EXPECT_EQ(Broken(frames), GetParam().broken ? "input gate open" : "");
  zk::Director::Get().GetEventDispatcher().SetEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(
    Gate, CheckerGateTest,
    ::testing::Values(GateCase{"LevelScreen", 1.5, false}, GateCase{"LevelScreen", 1.8, true},
                      GateCase{"LoadingScreen", 5.5, false}, GateCase{"LoadingScreen", 5.8, true}),
    [](const auto& param_info) {
      // Test names cannot hold a decimal point, so 1.5 s is written as "LevelScreen_15_tenths".
      return std::string(param_info.param.screen) + "_" +
             std::to_string(static_cast<int>(param_info.param.closed_seconds * 10)) + "_tenths";
    });

TEST_F(CheckerTest, AClosedGateEndsWithTheChangeItCommittedTo) {
  Show("MainScreen");
  ASSERT_EQ(Broken(2), "");
  zk::Director::Get().GetEventDispatcher().SetEnabled(false);
  ASSERT_EQ(Broken(60), "");
  // The next screen's build opens the gate; until then the new screen is
  // given its own closed period.
  Show("LevelScreen");
  // The gate has now been closed for about two seconds in all, more than one screen is allowed. It
  // passes because the checker counts from the later of the gate's closing and the screen's
  // arrival.
  EXPECT_EQ(Broken(60), "");
  zk::Director::Get().GetEventDispatcher().SetEnabled(true);
}

// A change that keeps the previous screen's textures in the cache is caught;
// the same change after a purge is not.
TEST_F(CheckerTest, TexturesOfThePreviousScreenMustNotSurviveAChange) {
  const std::string title_art = catalogue::kTitleLogo;
  const std::string mode_art = catalogue::kModeSelectBackground;
  Show("MainScreen", title_art);
  ASSERT_EQ(Broken(3), "");
  // This is the purge that makes the first change legal: the title art leaves the cache before the
  // next screen is shown.
  zk::TextureCache::Get().RemoveAllTextures();
  Show("LevelScreen", mode_art);
  ASSERT_EQ(Broken(3), "");
  EXPECT_EQ(checker_.Changes().at("MainScreen>LevelScreen"), 1);

  // No purge: the mode-select art stays cached on the title screen.
  Show("MainScreen", title_art);
  // The checker notes a change in one frame and judges the textures in the next, so a single frame
  // would be too few.
  const auto v = Frames(3);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->invariant, "one screen's textures");
  EXPECT_NE(v->detail.find(mode_art), std::string::npos) << v->detail;
}

TEST_F(CheckerTest, TheMakeUpFinishMayCarryItsArtToTheLoadingScreenOnly) {
  Show("MakeUpView", catalogue::kTitleLogo);
  ASSERT_EQ(Broken(3), "");
  // The running scene still uses the title logo, so this purge leaves it in the cache.
  zk::TextureCache::Get().RemoveUnusedTextures();
  Show("LoadingScreen");
  // For this one change the checker adds the old screen's art to the loading screen's own set
  // instead of reporting it. That is why the same art is reported at the next change.
  ASSERT_EQ(Broken(3), "");
  // The loading screen did not purge either: the make-up art is still there.
  Show("DressupView");
  const auto v = Frames(3);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->invariant, "one screen's textures");
  EXPECT_NE(v->detail.find(catalogue::kTitleLogo), std::string::npos) << v->detail;
}

// --- places and the planner, on a small hand-made tree

class PlacesTest : public game_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WritePng("big.png", 700, 900);
    WritePng("small.png", 40, 40);
    root_ = zk::Node::Create();
    // The root belongs to no scene, so the test holds its own reference; TearDown gives it back
    // before the base class shuts down.
    root_->Retain();
  }
  void TearDown() override {
    root_->Release();
    GameTest::TearDown();
  }
  zk::ui::Button* AddButton(zk::Node* parent, zk::Vec2 at, int tag) {
    zk::ui::Button* b = zk::ui::Button::Create("small.png");
    b->SetPosition(at);
    b->SetTag(tag);
    parent->AddChild(b);
    return b;
  }
  std::vector<Place> Places() const { return soak::FindPlaces(root_, {768, 1024}); }
  zk::Node* root_ = nullptr;
};

// Left out are the transparent sprite, the hidden and the disabled button, the one beyond the
// window edge and the one scrolled out of the list.
TEST_F(PlacesTest, OffersWhatWouldTakeATouchAndNothingElse) {
  zk::Sprite* background = zk::Sprite::Create("big.png");
  background->SetPosition({384, 512});
  root_->AddChild(background);
  zk::Sprite* tool = zk::Sprite::Create("small.png");
  tool->SetPosition({100, 100});
  tool->SetTag(7);
  root_->AddChild(tool);
  zk::Sprite* faded = zk::Sprite::Create("small.png");
  faded->SetOpacity(0);
  root_->AddChild(faded);
  AddButton(root_, {300, 300}, 1);
  AddButton(root_, {300, 400}, 2)->SetVisible(false);
  AddButton(root_, {300, 500}, 3)->SetEnabled(false);
  AddButton(root_, {900, 500}, 4);  // off the window
  zk::ui::ScrollView* list = zk::ui::ScrollView::Create();
  // The view is 200 high over an inner height of 600. With the top in view it shows inner y 400 to
  // 600, so the button at 500 is offered and the one at 100 is not.
  list->SetContentSize({100, 200});
  list->SetPosition({600, 100});
  list->SetInnerContainerSize({100, 600});
  root_->AddChild(list);
  AddButton(list, {50, 500}, 105);  // inner y is clamped: this one shows
  AddButton(list, {50, 100}, 106);  // scrolled out of the view
  zk::ui::Slider* slider = zk::ui::Slider::Create("big.png", "small.png", "small.png");
  // Brings the 700 x 900 bar down to 140 x 180.
  slider->SetScale(0.2f);
  root_->AddChild(slider);

  std::vector<std::pair<PlaceKind, int>> got;
  for (const Place& p : Places()) got.push_back({p.kind, p.tag});
  // Both lists are sorted because the test is about which places are offered, not their order.
  std::sort(got.begin(), got.end());
  std::vector<std::pair<PlaceKind, int>> want{{PlaceKind::kButton, 1},
                                              {PlaceKind::kThumbnail, 105},
                                              {PlaceKind::kSlider, slider->GetTag()},
                                              {PlaceKind::kScrollView, list->GetTag()},
                                              {PlaceKind::kSmallSprite, 7},
                                              {PlaceKind::kSprite, background->GetTag()}};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  for (const Place& p : Places()) {
    EXPECT_GE(p.rect.MinX(), 0);
    EXPECT_LE(p.rect.MaxX(), 768);
  }
}

TEST_F(PlacesTest, ThePlannerAimsSevenTapsInTenAtPlacesMostlyAtButtons) {
  zk::Sprite* background = zk::Sprite::Create("big.png");
  background->SetPosition({384, 512});
  root_->AddChild(background);
  AddButton(root_, {100, 100}, 1);
  const std::vector<Place> places = Places();
  ASSERT_EQ(places.size(), 2u);
  // Two planners with one seed must produce the same script for every step; replaying a run by its
  // seed rests on this.
  soak::StepPlanner planner(99), twin(99);
  int taps = 0, aimed = 0, at_button = 0;
  for (int i = 0; i < 4000; ++i) {
    const soak::Step s = planner.Next(places, {768, 1024});
    const soak::Step t = twin.Next(places, {768, 1024});
    ASSERT_EQ(soak::StepScript(s), soak::StepScript(t));
    if (s.kind != soak::Step::Kind::kTap) continue;
    ++taps;
    if (!s.aimed) continue;
    ++aimed;
    // Index 0 is the background and index 1 the button, told apart by the button's tag.
    const Place& p = s.tag == 1 ? places[1] : places[0];
    EXPECT_TRUE(p.rect.Contains(s.from)) << s.from.x << "," << s.from.y;
    at_button += s.tag == 1;
  }
  ASSERT_GT(taps, 1000);
  // With over 1000 taps the standard deviation of the share is at most about 0.015, so 0.05 leaves
  // more than three of them on either side.
  EXPECT_NEAR(static_cast<double>(aimed) / taps, 0.7, 0.05);
  // Weights 4 to 0.3: the small button gets most aimed taps.
  EXPECT_GT(at_button, aimed * 3 / 4);
}

}  // namespace
