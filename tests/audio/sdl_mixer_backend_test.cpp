/*
 * Runs the SDL_mixer backend on SDL's dummy driver, and once on a driver name that does not exist.
 * The fixture encodes short tones to mp3 with LAME, so real decoding takes place without stored
 * sound files, and adds a file that cannot be decoded. Two tests call the backend directly with
 * ids of their own, while the last goes through AudioEngine to show that the game keeps working
 * without a device. The driver name comes from the environment, so it must be set before a backend
 * is constructed.
 */
#include "engine/audio/sdl/sdl_mixer_backend.h"

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/platform/file_utils.h"
#include "tests/platform/test_support.h"
#include "tests/support/platform_skip.h"

namespace zk::audio {
namespace {

using zk::testing::LogCapture;
using zk::testing::ScopedEnv;
using zk::testing::TempDir;

// A mono 440 Hz tone of `seconds`, encoded as mp3.
std::string EncodeToneMp3(double seconds) {
  constexpr int kRate = 44100;
  // For example, 0.05 s gives 2205 samples and 0.3 s gives 13230.
  const auto samples = static_cast<int>(seconds * kRate);
  std::vector<short> pcm(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    // The peak of 8000 lies well inside the range of a 16-bit sample, so the cast cannot overflow.
    pcm[static_cast<size_t>(i)] =
        static_cast<short>(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / kRate));
  }
  lame_global_flags* lame = lame_init();
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, kRate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  std::string out;
  // If LAME rejects the settings the result stays empty, which the size check in SetUp catches for
  // the longer tone.
  if (lame_init_params(lame) == 0) {
    // LAME's worst-case output size: 13230 samples need 16537.5 + 7200, cut to 23737 bytes.
    std::vector<unsigned char> buffer(static_cast<size_t>(1.25 * samples + 7200));
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), samples, buffer.data(),
                               static_cast<int>(buffer.size()));
    // A negative result is an error code and zero means that the encoder is still holding the
    // samples, so neither is appended.
    if (n > 0) out.append(reinterpret_cast<char*>(buffer.data()), static_cast<size_t>(n));
    // The encoder keeps back samples until a frame is full; without the flush the end of the tone
    // would be missing.
    n = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (n > 0) out.append(reinterpret_cast<char*>(buffer.data()), static_cast<size_t>(n));
  }
  lame_close(lame);
  return out;
}

SoundFile Sound(const std::string& name, const std::string& path) {
  return SoundFile{name, path};
}

// Polls up to 300 times with 10 ms between, about 3 s in all. The last call to pred counts a
// success that came during the final sleep.
template <typename Pred>
bool WaitFor(Pred pred) {
  // The dummy driver consumes audio at the real rate; a short clip ends soon.
  for (int i = 0; i < 300 && !pred(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return pred();
}

class AudioSdlMixer : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tone = EncodeToneMp3(0.3);
    ASSERT_GT(tone.size(), 1000u);
    tone_ = tmp_.Write("tone.mp3", tone);
    short_tone_ = tmp_.Write("short.mp3", EncodeToneMp3(0.05));
    // These bytes contain no mp3 frame header, so the file exists and can be read but does not
    // decode.
    garbage_ = tmp_.Write("garbage.mp3", std::string(3000, '\x5a'));
  }
  void TearDown() override { AudioEngine::Reset(); }

  TempDir tmp_;
  std::string tone_, short_tone_, garbage_;
};

TEST_F(AudioSdlMixer, PlaysMp3OnTheDummyDriver) {
  // Declared before the backend so that the variable is set when the device opens and is restored
  // after the backend is destroyed.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlMixerBackend backend;
  if (!backend.IsOpen())
    ZK_SKIP_WITHOUT_PLATFORM("the dummy audio driver could not be opened here");

  backend.SetBackgroundMusicVolume(0.5f);
  backend.PlayBackgroundMusic(Sound("tone.mp3", tone_), true);
  EXPECT_TRUE(backend.IsBackgroundMusicPlaying());
  backend.SetBackgroundMusicVolume(0.0f);  // muted, still playing
  EXPECT_TRUE(backend.IsBackgroundMusicPlaying());
  backend.StopBackgroundMusic();
  EXPECT_FALSE(backend.IsBackgroundMusicPlaying());

  backend.PreloadEffect(Sound("tone.mp3", tone_));
  // Both effects loop, so the 0.3 s tone cannot run out between the checks and only a stop can end
  // them.
  backend.PlayEffect(7, Sound("tone.mp3", tone_), true, 1.0f, -1.0f, 1.0f);
  backend.PlayEffect(8, Sound("tone.mp3", tone_), true, 1.0f, 0.5f, 0.5f);
  EXPECT_TRUE(backend.IsEffectPlaying(7));
  EXPECT_TRUE(backend.IsEffectPlaying(8));
  backend.StopEffect(7);
  EXPECT_FALSE(backend.IsEffectPlaying(7));
  EXPECT_TRUE(backend.IsEffectPlaying(8));
  backend.StopAllEffects();
  EXPECT_FALSE(backend.IsEffectPlaying(8));

  // Without a loop an effect ends by itself.
  backend.PlayEffect(9, Sound("short.mp3", short_tone_), false, 1.0f, 0.0f, 1.0f);
  EXPECT_TRUE(WaitFor([&] { return !backend.IsEffectPlaying(9); }));
}

TEST_F(AudioSdlMixer, UndecodableFileIsLoggedAndSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlMixerBackend backend;
  if (!backend.IsOpen())
    ZK_SKIP_WITHOUT_PLATFORM("the dummy audio driver could not be opened here");
  LogCapture log;
  backend.PlayEffect(1, Sound("garbage.mp3", garbage_), false, 1.0f, 0.0f, 1.0f);
  EXPECT_FALSE(backend.IsEffectPlaying(1));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(garbage_), std::string::npos) << log.lines()[0];
}

TEST_F(AudioSdlMixer, WithoutADeviceRunsSilently) {
  ScopedEnv driver("SDL_AUDIODRIVER", "zk-no-such-driver");
  // Capturing starts before the backend is built, because the one expected line is logged while it
  // fails to open.
  LogCapture log;
  auto& backend = AudioEngine::Get().UseBackend(std::make_unique<SdlMixerBackend>());
  EXPECT_FALSE(backend.IsOpen());
  EXPECT_EQ(log.lines().size(), 1u);

  FileUtils& files = FileUtils::Get();
  const auto saved = files.GetSearchPaths();
  files.SetSearchPaths({tmp_.path()});
  AudioEngine& engine = AudioEngine::Get();
  // The engine still hands out ids and tracks the music state, so game code need not know that
  // there is no sound.
  EXPECT_NE(engine.PlayEffect("tone.mp3"), AudioEngine::kInvalidEffectId);
  engine.PlayBackgroundMusic("tone.mp3", true);
  EXPECT_TRUE(engine.IsBackgroundMusicPlaying());
  engine.StopBackgroundMusic();
  EXPECT_FALSE(engine.IsBackgroundMusicPlaying());
  engine.SetEffectsVolume(0.25f);
  EXPECT_EQ(engine.GetEffectsVolume(), 0.25f);
  // Still the single line from opening: the calls in between add no further messages.
  EXPECT_EQ(log.lines().size(), 1u);
  // The fixture does not restore the paths. The checks above are all EXPECT, so a failed one does
  // not return early and skip this line.
  files.SetSearchPaths(saved);
}

}  // namespace
}  // namespace zk::audio
