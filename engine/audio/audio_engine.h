// The process-wide audio engine: background music, effects and the two
// volumes. File names go through FileUtils; a missing file is logged once per
// call and the call does nothing else.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace zk::audio {

class AudioEngine {
 public:
  // Returned by PlayEffect when nothing was played.
  static constexpr int kInvalidEffectId = 0;

  static AudioEngine& Get();
  // Back to the start state: null backend, volumes 1, ids from 1 (test fixtures).
  static void Reset();

  // Takes ownership and returns the installed backend for the caller to keep
  // talking to (a recording backend, say). The engine's volumes are handed
  // to the new backend at once.
  template <typename Backend>
  Backend& UseBackend(std::unique_ptr<Backend> backend) {
    Backend& ref = *backend;
    InstallBackend(std::move(backend));
    return ref;
  }
  AudioBackend& GetBackend() { return *backend_; }

  void PlayBackgroundMusic(const std::string& file, bool loop);
  void StopBackgroundMusic();
  bool IsBackgroundMusicPlaying() const;
  void SetBackgroundMusicVolume(float volume);
  float GetBackgroundMusicVolume() const { return music_volume_; }

  int PlayEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                 float gain = 1.0f);
  void StopEffect(int id);
  void StopAllEffects();
  void SetEffectsVolume(float volume);
  float GetEffectsVolume() const { return effects_volume_; }
  void PreloadEffect(const std::string& file);

 private:
  AudioEngine();
  void InstallBackend(std::unique_ptr<AudioBackend> backend);
  bool Resolve(const std::string& name, SoundFile& out) const;

  std::unique_ptr<AudioBackend> backend_;
  float music_volume_ = 1.0f;
  float effects_volume_ = 1.0f;
  int next_effect_id_ = 1;
};

}  // namespace zk::audio
