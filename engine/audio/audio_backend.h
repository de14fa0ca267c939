// What an audio engine backend does: play what the engine already resolved.
#pragma once

#include <string>

namespace zk::audio {

// A sound as the game named it and the file the search paths found for it.
struct SoundFile {
  std::string name;
  std::string path;
};

// Effect ids are handed out by the engine, so they mean the same with every
// backend. Volumes arrive as the game gave them; a backend clamps for itself.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual void PlayBackgroundMusic(const SoundFile& file, bool loop) = 0;
  virtual void StopBackgroundMusic() = 0;
  virtual bool IsBackgroundMusicPlaying() const = 0;
  virtual void SetBackgroundMusicVolume(float volume) = 0;

  virtual void PlayEffect(int id, const SoundFile& file, bool loop, float pitch, float pan,
                          float gain) = 0;
  virtual void StopEffect(int id) = 0;
  virtual void StopAllEffects() = 0;
  virtual void SetEffectsVolume(float volume) = 0;
  virtual void PreloadEffect(const SoundFile& file) = 0;
};

// Plays nothing; only remembers whether music was started, so the query
// answers as a silent device would.
class NullAudioBackend : public AudioBackend {
 public:
  void PlayBackgroundMusic(const SoundFile&, bool) override { music_playing_ = true; }
  void StopBackgroundMusic() override { music_playing_ = false; }
  bool IsBackgroundMusicPlaying() const override { return music_playing_; }
  void SetBackgroundMusicVolume(float) override {}
  void PlayEffect(int, const SoundFile&, bool, float, float, float) override {}
  void StopEffect(int) override {}
  void StopAllEffects() override {}
  void SetEffectsVolume(float) override {}
  void PreloadEffect(const SoundFile&) override {}

 private:
  bool music_playing_ = false;
};

}  // namespace zk::audio
