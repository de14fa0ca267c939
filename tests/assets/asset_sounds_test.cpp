// Every mp3 of the asset folder decodes through SDL_mixer, the desktop's audio
// backend: as a fully decoded effect and as streamed music.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/AssetCatalogue.h"
#include "tests/assets/asset_fixture.h"
#include "tests/support/platform_skip.h"

namespace zk::assets_test {
namespace {

// One audio device is opened for the whole suite, and the tests read its format from the static
// members. A failed start leaves opened_ false and a reason in skip_reason_, and SetUp hands that
// reason on before each test body.
class SoundDecoding : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
      *skip_reason_ = std::string("SDL audio does not start: ") + SDL_GetError();
      return;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      *skip_reason_ = std::string("the dummy audio driver cannot open: ") + Mix_GetError();
      return;
    }
    // SDL_mixer converts decoded effects to the device's format, which may differ from the one
    // asked for, so lengths are worked out from the values queried here.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    opened_ = true;
  }
  static void TearDownTestSuite() {
    if (opened_) Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    opened_ = false;
  }
  void SetUp() override {
    if (!opened_) ZK_SKIP_WITHOUT_PLATFORM(*skip_reason_);
  }

  static std::vector<std::string> ListedSounds() {
    std::vector<std::string> sounds;
    for (const auto& file : ReadAssetList(ZK_ASSET_LIST).files) {
      // The size test keeps the subtraction from wrapping below zero and leaves out a bare ".mp3";
      // the match is case-sensitive.
      if (file.size() > 4 && file.compare(file.size() - 4, 4, ".mp3") == 0) sounds.push_back(file);
    }
    return sounds;
  }
  static std::string PathOf(const std::string& name) {
    return std::string(ZK_ASSET_DIR) + "/" + name;
  }

  static inline std::string* skip_reason_ = new std::string;
  static inline bool opened_ = false;
  static inline int frequency_ = 0, channels_ = 0;
  static inline Uint16 format_ = 0;
};

TEST_F(SoundDecoding, TheGamesSoundsAreListed) {
  const auto sounds = ListedSounds();
  for (const char* name :
       {catalogue::kSoundClick, catalogue::kSoundClickMain, catalogue::kSoundObjectTap,
        catalogue::kSoundParticle, catalogue::kMusicBackground}) {
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), name), sounds.end()) << name;
  }
}

// A decoded effect has a plausible length and is not silence.
TEST_F(SoundDecoding, EveryMp3DecodesAsAnEffect) {
  // A frame holds one sample per channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes. Zero is ruled
  // out first because the length below is divided by it.
  const int bytes_per_frame = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
  ASSERT_GT(bytes_per_frame, 0);
  for (const auto& name : ListedSounds()) {
    Mix_Chunk* chunk = Mix_LoadWAV(PathOf(name).c_str());
    ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
    // alen counts bytes, so 176400 bytes at 4 per frame and 44100 Hz are 1.0 s.
    const double seconds = static_cast<double>(chunk->alen) / bytes_per_frame / frequency_;
    EXPECT_GT(seconds, 0.03) << name;
    EXPECT_LT(seconds, 120.0) << name;
    bool audible = false;
    // The scan stops at the first byte that is not zero, so a single such byte counts as sound.
    for (Uint32 i = 0; i < chunk->alen && !audible; ++i) audible = chunk->abuf[i] != 0;
    EXPECT_TRUE(audible) << name << " decodes to silence";
    Mix_FreeChunk(chunk);
  }
}

TEST_F(SoundDecoding, EveryMp3OpensAsMusic) {
  for (const auto& name : ListedSounds()) {
    Mix_Music* music = Mix_LoadMUS(PathOf(name).c_str());
    ASSERT_NE(music, nullptr) << name << ": " << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3) << name;
    // SDL_mixer reports an unknown duration as a negative number, which fails this bound as well.
    if (name == catalogue::kMusicBackground) {
      // The looped background tune lasts a minute or more, so its repeat is not heard.
      EXPECT_GE(Mix_MusicDuration(music), 60.0) << name;
    }
    Mix_FreeMusic(music);
  }
}

}  // namespace
}  // namespace zk::assets_test
