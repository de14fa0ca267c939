// The audio engine's backend on a device: every call goes to a static method
// of the Java class com.zelkiana.engine.AudioHost on the engine thread, with
// the full path the search paths resolved. Playback itself is the host's, and
// so are AudioHost's pauseMusic / resumeMusic / unloadEffect, which the host
// calls itself when the activity pauses and resumes (the engine leaves audio
// alone when the app goes to the background).
#pragma once

#include <jni.h>

#include <map>

#include "engine/audio/audio_backend.h"

namespace zk::host {

inline constexpr const char* kAudioHostClass = "com/zelkiana/engine/AudioHost";

class JniAudioBackend : public audio::AudioBackend {
 public:
  explicit JniAudioBackend(JavaVM* vm) : vm_(vm) {}

  void PlayBackgroundMusic(const audio::SoundFile& file, bool loop) override;
  void StopBackgroundMusic() override;
  bool IsBackgroundMusicPlaying() const override { return music_playing_; }
  void SetBackgroundMusicVolume(float volume) override;
  void PlayEffect(int id, const audio::SoundFile& file, bool loop, float pitch, float pan,
                  float gain) override;
  void StopEffect(int id) override;
  void StopAllEffects() override;
  void SetEffectsVolume(float volume) override;
  void PreloadEffect(const audio::SoundFile& file) override;

 private:
  JavaVM* vm_;
  bool music_playing_ = false;
  // The engine's effect ids to the ids the host's playEffect returned.
  std::map<int, int> host_ids_;
};

}  // namespace zk::host
