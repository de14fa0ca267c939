// The desktop audio backend on SDL2_mixer (mp3 through its decoder). Without
// a usable audio device it logs one line and stays silent.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace zk::audio {

class SdlMixerBackend : public AudioBackend {
 public:
  // Opens SDL's audio subsystem and the mixer; see IsOpen().
  SdlMixerBackend();
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  // False when no device could be opened: every call is then silent.
  bool IsOpen() const;
  // Whether the effect with this id still sounds.
  bool IsEffectPlaying(int id) const;

  void PlayBackgroundMusic(const SoundFile& file, bool loop) override;
  void StopBackgroundMusic() override;
  bool IsBackgroundMusicPlaying() const override;
  void SetBackgroundMusicVolume(float volume) override;
  void PlayEffect(int id, const SoundFile& file, bool loop, float pitch, float pan,
                  float gain) override;
  void StopEffect(int id) override;
  void StopAllEffects() override;
  void SetEffectsVolume(float volume) override;
  void PreloadEffect(const SoundFile& file) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zk::audio
