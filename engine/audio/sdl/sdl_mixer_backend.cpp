/*
 * Plays music and effects through SDL_mixer. The constructor sets `open` only once both the audio
 * subsystem and the mixer are running, and the other methods check it before they touch the mixer.
 * An effect is loaded into a cache by path, played on a free channel and noted in channel_owner,
 * through which its id later leads back to the channel. Music is a single track outside those
 * channels, replaced by the next one played.
 */
#include "engine/audio/sdl/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/log.h"

namespace zk::audio {
namespace {

// Sets both the mixer's channel count and the size of channel_owner, which must agree; it is also
// the limit on effects sounding at once.
constexpr int kChannels = 16;

int ToMixVolume(float volume) {
  // NaN reads as silence; tiny positive volumes (the "muted" effects volume)
  // round down to 0 as they should.
  if (!(volume > 0.0f)) return 0;
  // With MIX_MAX_VOLUME at 128, 0.5 gives 64 and 0.003 gives 0.38, which rounds to 0; values above
  // 1 count as 1.
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlMixerBackend::Impl {
  bool open = false;
  Mix_Music* music = nullptr;
  // Chunks stay loaded until the destructor, as a channel may still be playing one.
  std::map<std::string, Mix_Chunk*> chunks;                         // by full path
  // Engine ids start at 1, so 0 marks a channel not used yet.
  std::vector<int> channel_owner = std::vector<int>(kChannels, 0);  // effect id per channel
  float effects_volume = 1.0f;
  float music_volume = 1.0f;
  // A stopped flag of our own: a looped track stopped by the game must not
  // read as playing while SDL fades it out.
  bool music_started = false;

  // A failed load is not cached, so the next request for that path tries again and logs again.
  Mix_Chunk* Chunk(const std::string& path) {
    auto it = chunks.find(path);
    if (it != chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
      LogError("cannot decode sound: %s (%s)", path.c_str(), Mix_GetError());
      return nullptr;
    }
    chunks.emplace(path, chunk);
    return chunk;
  }

  int ChannelOf(int id) const {
    for (int c = 0; c < kChannels; ++c) {
      // An owner entry stays behind when its sound ends, so a match counts only while the channel
      // is playing.
      if (channel_owner[static_cast<size_t>(c)] == id && Mix_Playing(c) != 0) return c;
    }
    return -1;
  }
};

SdlMixerBackend::SdlMixerBackend() : impl_(std::make_unique<Impl>()) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Logf(LogLevel::kWarning, "audio", "no audio device (%s); sound is off", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    Logf(LogLevel::kWarning, "audio", "no audio device (%s); sound is off", Mix_GetError());
    // Undone here because the destructor returns early when `open` is false.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  impl_->open = true;
}

SdlMixerBackend::~SdlMixerBackend() {
  if (!impl_->open) return;
  // Playback stops before the music and chunks are freed, and these are freed before the mixer
  // that uses them is closed.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (impl_->music != nullptr) Mix_FreeMusic(impl_->music);
  for (auto& [path, chunk] : impl_->chunks) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::IsOpen() const {
  return impl_->open;
}

bool SdlMixerBackend::IsEffectPlaying(int id) const {
  return impl_->open && impl_->ChannelOf(id) >= 0;
}

void SdlMixerBackend::PlayBackgroundMusic(const SoundFile& file, bool loop) {
  if (!impl_->open) {
    // Without a device the flag alone answers IsBackgroundMusicPlaying, as in the null backend.
    impl_->music_started = true;
    return;
  }
  Mix_HaltMusic();
  if (impl_->music != nullptr) {
    Mix_FreeMusic(impl_->music);
    impl_->music = nullptr;
  }
  // Cleared first, so a failed load or start leaves the music reported as not playing.
  impl_->music_started = false;
  impl_->music = Mix_LoadMUS(file.path.c_str());
  if (impl_->music == nullptr) {
    LogError("cannot decode music: %s (%s)", file.path.c_str(), Mix_GetError());
    return;
  }
  Mix_VolumeMusic(ToMixVolume(impl_->music_volume));
  // SDL_mixer counts plays: -1 repeats for ever, 1 plays once.
  if (Mix_PlayMusic(impl_->music, loop ? -1 : 1) != 0) {
    LogError("cannot play music: %s (%s)", file.path.c_str(), Mix_GetError());
    return;
  }
  impl_->music_started = true;
}

void SdlMixerBackend::StopBackgroundMusic() {
  impl_->music_started = false;
  if (impl_->open) Mix_HaltMusic();
}

bool SdlMixerBackend::IsBackgroundMusicPlaying() const {
  if (!impl_->open) return impl_->music_started;
  // The flag covers a stop by the game; the mixer's answer covers an unlooped track that reached
  // its end.
  return impl_->music_started && Mix_PlayingMusic() != 0;
}

void SdlMixerBackend::SetBackgroundMusicVolume(float volume) {
  impl_->music_volume = volume;
  if (impl_->open) Mix_VolumeMusic(ToMixVolume(volume));
}

void SdlMixerBackend::PlayEffect(int id, const SoundFile& file, bool loop, float /*pitch*/,
                                 float pan, float gain) {
  // SDL_mixer has no pitch control; effects are always played at pitch 1.
  if (!impl_->open) return;
  Mix_Chunk* chunk = impl_->Chunk(file.path);
  if (chunk == nullptr) return;
  // The first -1 picks a free channel. Here the last argument counts extra repeats, unlike for
  // music, so 0 plays once.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // With all channels busy the new effect is dropped and the sounding ones go on.
  if (channel < 0 || channel >= kChannels) {
    Logf(LogLevel::kWarning, "audio", "no free channel for %s", file.name.c_str());
    return;
  }
  impl_->channel_owner[static_cast<size_t>(channel)] = id;
  // Set for each play, since a channel keeps the volume of its previous sound. Effects volume 0.5
  // with gain 0.5 gives 32 of 128; a gain that is not finite is silent.
  Mix_Volume(channel, ToMixVolume(impl_->effects_volume * (std::isfinite(gain) ? gain : 0.0f)));
  // Pan -1 is full left, 1 full right; 0 leaves both sides at full level.
  const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
  // Only the side away from the pan is lowered: pan 0.5 gives left 128 and right 255.
  const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
  const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
  Mix_SetPanning(channel, left, right);
}

void SdlMixerBackend::StopEffect(int id) {
  if (!impl_->open) return;
  const int channel = impl_->ChannelOf(id);
  // An id that is unknown or has finished playing finds no channel, and nothing happens.
  if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerBackend::StopAllEffects() {
  if (impl_->open) Mix_HaltChannel(-1);
}

void SdlMixerBackend::SetEffectsVolume(float volume) {
  impl_->effects_volume = volume;
  // Sounding effects follow at once (their own gain is not kept per channel).
  if (impl_->open) Mix_Volume(-1, ToMixVolume(volume));
}

void SdlMixerBackend::PreloadEffect(const SoundFile& file) {
  // Fills the chunk cache, so a later PlayEffect of the same path need not load the file.
  if (impl_->open) impl_->Chunk(file.path);
}

}  // namespace zk::audio
