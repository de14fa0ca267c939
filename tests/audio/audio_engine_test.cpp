#include "engine/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "engine/audio/recording_audio_backend.h"
#include "engine/core/director.h"
#include "engine/platform/file_utils.h"
#include "tests/platform/test_support.h"

namespace zk::audio {
namespace {

using zk::testing::LogCapture;
using zk::testing::TempDir;

// For a float, min() is the smallest positive normal value, not the most negative one. It differs
// from 0.0f, so the exact comparisons below notice if it is rounded to zero on its way.
constexpr float kMutedEffects = std::numeric_limits<float>::min();  // 1.17549435e-38

// Sets just the name and the time; a test then fills in the fields that the call is expected to
// carry and leaves the others at their defaults.
AudioCallRecord Call(std::string name, double time) {
  AudioCallRecord r;
  r.call = std::move(name);
  r.time = time;
  return r;
}

class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_paths_ = FileUtils::Get().GetSearchPaths();
    tmp_.Write("sounds/btn_click.mp3", "not decoded by the recording backend");
    tmp_.Write("sounds/bg_music.mp3", "x");
    tmp_.Write("other/readme.txt", "x");
    // Joining "../sounds/..." to "other/" would find a file: climbing names must not be joined.
    FileUtils::Get().SetSearchPaths(
        {tmp_.path() + "/missing-dir", tmp_.path() + "/other", tmp_.path() + "/sounds"});
    // Game time and engine state start afresh before the recorder goes in, so its list begins
    // empty and its times count from 0.
    Director::Reset();
    AudioEngine::Reset();
    recorder_ = &engine().UseBackend(std::make_unique<RecordingAudioBackend>());
  }
  void TearDown() override {
    AudioEngine::Reset();
    Director::Reset();
    FileUtils::Get().SetSearchPaths(saved_paths_);
  }
  static AudioEngine& engine() { return AudioEngine::Get(); }

  TempDir tmp_;
  std::vector<std::string> saved_paths_;
  // Borrowed: the engine owns the recorder through the unique_ptr given to UseBackend. Do not use
  // this pointer once a test has installed another backend or reset the engine.
  RecordingAudioBackend* recorder_ = nullptr;
};

TEST_F(AudioEngineTest, RecordsEveryCallWithItsArgumentsAndGameTime) {
  engine().PlayBackgroundMusic("bg_music.mp3", true);
  // Moves game time to 0.25, and the later step of 0.5 moves it to 0.75. Both sums are exact in
  // binary, so the recorded times can be compared with ==.
  Director::Get().MainLoop(0.25f);
  const int first = engine().PlayEffect("btn_click.mp3");
  const int second = engine().PlayEffect("btn_click.mp3", true, 1.5f, -0.5f, 0.25f);
  Director::Get().MainLoop(0.5f);
  engine().SetBackgroundMusicVolume(0.0f);
  engine().SetEffectsVolume(kMutedEffects);
  engine().StopEffect(first);
  engine().PreloadEffect("btn_click.mp3");
  engine().StopAllEffects();
  engine().StopBackgroundMusic();

  EXPECT_NE(first, AudioEngine::kInvalidEffectId);
  EXPECT_NE(second, first);

  std::vector<AudioCallRecord> expected;
  // The reference from emplace_back may dangle once the vector grows, so each record is completed
  // before the next one is added.
  auto& music = expected.emplace_back(Call("PlayBackgroundMusic", 0.0));
  music.file = "bg_music.mp3";
  music.loop = true;
  auto& click = expected.emplace_back(Call("PlayEffect", 0.25));
  click.id = first;
  click.file = "btn_click.mp3";
  click.loop = false;  // the defaults the game relies on: no loop, pitch 1, pan 0, gain 1
  click.pitch = 1.0f;
  click.pan = 0.0f;
  click.gain = 1.0f;
  // Starts from a copy of the click record, so the file name and the time of 0.25 carry over and
  // just the differing fields are set.
  auto& custom = expected.emplace_back(click);
  custom.id = second;
  custom.loop = true;
  custom.pitch = 1.5f;
  custom.pan = -0.5f;
  custom.gain = 0.25f;
  expected.emplace_back(Call("SetBackgroundMusicVolume", 0.75)).volume = 0.0f;
  expected.emplace_back(Call("SetEffectsVolume", 0.75)).volume = kMutedEffects;
  expected.emplace_back(Call("StopEffect", 0.75)).id = first;
  expected.emplace_back(Call("PreloadEffect", 0.75)).file = "btn_click.mp3";
  expected.emplace_back(Call("StopAllEffects", 0.75));
  expected.emplace_back(Call("StopBackgroundMusic", 0.75));
  EXPECT_EQ(recorder_->Calls(), expected);
}

TEST_F(AudioEngineTest, RecordFieldsAreNamedForDumps) {
  engine().PlayEffect("btn_click.mp3");
  engine().StopAllEffects();
  ASSERT_EQ(recorder_->Calls().size(), 2u);

  std::vector<std::string> names;
  // Both the names and their order matter here: the checks below pick fields by position, so index
  // 2 is the file and index 4 the pitch.
  for (const auto& [name, value] : recorder_->Calls()[0].Fields()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"call", "id", "file", "loop", "pitch", "pan", "gain",
                                             "time"}));
  const auto fields = recorder_->Calls()[0].Fields();
  EXPECT_EQ(std::get<std::string>(fields[0].second), "PlayEffect");
  EXPECT_EQ(std::get<std::string>(fields[2].second), "btn_click.mp3");
  EXPECT_EQ(std::get<float>(fields[4].second), 1.0f);

  // Fields that do not apply to a call are left out rather than listed empty, so a stop-all record
  // has just its name and time.
  const auto stop = recorder_->Calls()[1].Fields();
  ASSERT_EQ(stop.size(), 2u);
  EXPECT_EQ(stop[0].first, "call");
  EXPECT_EQ(stop[1].first, "time");
}

TEST_F(AudioEngineTest, MissingFileLogsOnceAndDoesNothingElse) {
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  int id = -1;
  const Case cases[] = {
      {"effect", [&] { id = engine().PlayEffect("nope.mp3"); }},
      {"music", [] { engine().PlayBackgroundMusic("nope.mp3", true); }},
      {"preload", [] { engine().PreloadEffect("nope.mp3"); }},
      {"climbing name", [] { engine().PlayEffect("../sounds/btn_click.mp3"); }},
  };
  // A new LogCapture for each case makes the expected count one line every time. The recorder is
  // not cleared between cases, so its list must stay empty through all four.
  for (const Case& c : cases) {
    LogCapture log;
    c.call();
    ASSERT_EQ(log.lines().size(), 1u) << c.what;
    EXPECT_NE(log.lines()[0].find("file not found: "), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(recorder_->Calls().empty()) << c.what;
  }
  EXPECT_EQ(id, AudioEngine::kInvalidEffectId);
  EXPECT_FALSE(engine().IsBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicStateFollowsPlayAndStop) {
  EXPECT_FALSE(engine().IsBackgroundMusicPlaying());
  engine().PlayBackgroundMusic("bg_music.mp3", true);
  EXPECT_TRUE(engine().IsBackgroundMusicPlaying());
  // Muting is a volume change, never a stop.
  engine().SetBackgroundMusicVolume(0.0f);
  EXPECT_TRUE(engine().IsBackgroundMusicPlaying());
  engine().StopBackgroundMusic();
  EXPECT_FALSE(engine().IsBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesRoundTripExactly) {
  // The list has zero, the tiny muted value, 0.3, which has no exact binary form, and 1.25, which
  // must come back without being clamped to 1.
  const float volumes[] = {1.0f, 0.0f, kMutedEffects, 0.5f, 0.3f, 1.25f};
  for (float v : volumes) {
    engine().SetBackgroundMusicVolume(v);
    engine().SetEffectsVolume(v);
    // Comparing bits is stricter than ==, which treats 0.0 and -0.0 as equal.
    EXPECT_EQ(std::bit_cast<uint32_t>(engine().GetBackgroundMusicVolume()),
              std::bit_cast<uint32_t>(v));
    EXPECT_EQ(std::bit_cast<uint32_t>(engine().GetEffectsVolume()), std::bit_cast<uint32_t>(v));
    // Guards the back() below, which needs a list that is not empty. The last call is the effects
    // volume, because that is set second.
    ASSERT_GE(recorder_->Calls().size(), 2u);
    EXPECT_EQ(std::bit_cast<uint32_t>(*recorder_->Calls().back().volume),
              std::bit_cast<uint32_t>(v));
  }
}

TEST_F(AudioEngineTest, VolumesOutliveBackendChanges) {
  engine().SetBackgroundMusicVolume(0.0f);
  engine().SetEffectsVolume(kMutedEffects);
  engine().UseBackend(std::make_unique<NullAudioBackend>());
  EXPECT_EQ(engine().GetBackgroundMusicVolume(), 0.0f);
  EXPECT_EQ(engine().GetEffectsVolume(), kMutedEffects);

  // A backend installed later is told the volumes in force.
  auto& late = engine().UseBackend(std::make_unique<RecordingAudioBackend>());
  // Nothing but UseBackend has run on this recorder, so the two calls come from the installation
  // itself, music volume first.
  ASSERT_EQ(late.Calls().size(), 2u);
  EXPECT_EQ(late.Calls()[0].call, "SetBackgroundMusicVolume");
  EXPECT_EQ(late.Calls()[0].volume, 0.0f);
  EXPECT_EQ(late.Calls()[1].call, "SetEffectsVolume");
  EXPECT_EQ(late.Calls()[1].volume, kMutedEffects);

  // Unlike a change of backend, a reset does drop the volumes and returns both to 1.
  AudioEngine::Reset();
  EXPECT_EQ(engine().GetBackgroundMusicVolume(), 1.0f);
  EXPECT_EQ(engine().GetEffectsVolume(), 1.0f);
}

TEST_F(AudioEngineTest, RecorderPassesCallsToAnInnerBackend) {
  auto inner = std::make_unique<RecordingAudioBackend>();
  // Taken before the unique_ptr is moved away. The move hands over ownership but leaves the object
  // where it is, so the view stays usable while the outer recorder keeps its inner backend.
  const RecordingAudioBackend& inner_view = *inner;
  auto& outer = engine().UseBackend(std::make_unique<RecordingAudioBackend>(std::move(inner)));
  engine().PlayBackgroundMusic("bg_music.mp3", false);
  engine().PlayEffect("btn_click.mp3");
  // The id is not taken from PlayEffect; the stop is recorded and passed on regardless.
  engine().StopEffect(7);
  EXPECT_TRUE(engine().IsBackgroundMusicPlaying());
  // Four engine calls are made but three are recorded: asking whether music plays adds no entry.
  ASSERT_EQ(outer.Calls().size(), 3u);
  EXPECT_EQ(inner_view.Calls(), outer.Calls());
}

}  // namespace
}  // namespace zk::audio
