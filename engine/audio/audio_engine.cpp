/*
 * Passes the game's audio calls on to one replaceable backend. Play and preload calls first
 * resolve the file name and go no further if no path is found. Both volumes are kept here as well,
 * so a backend installed later can be brought to the current levels. Effect ids are handed out
 * here too, and StopEffect takes them back.
 */
#include "engine/audio/audio_engine.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/platform/file_utils.h"

namespace zk::audio {

// Starting on the null backend keeps backend_ non-null from the beginning, so the methods use it
// without a check.
AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioEngine& AudioEngine::Get() {
  static AudioEngine instance;
  return instance;
}

// Destroys the installed backend, so references obtained from UseBackend or GetBackend must not be
// used afterwards.
void AudioEngine::Reset() {
  AudioEngine& engine = Get();
  engine.backend_ = std::make_unique<NullAudioBackend>();
  engine.music_volume_ = 1.0f;
  engine.effects_volume_ = 1.0f;
  engine.next_effect_id_ = 1;
}

void AudioEngine::InstallBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  backend_ = std::move(backend);
  // Only a changed volume is passed on, so a fresh backend at volume 1 sees
  // no call it did not cause.
  if (music_volume_ != 1.0f) backend_->SetBackgroundMusicVolume(music_volume_);
  if (effects_volume_ != 1.0f) backend_->SetEffectsVolume(effects_volume_);
}

bool AudioEngine::Resolve(const std::string& name, SoundFile& out) const {
  std::string path = FileUtils::Get().FullPathForFilename(name);
  if (path.empty()) {
    LogError("file not found: %s", name.c_str());
    return false;
  }
  // The name travels with the path, so a backend can report a sound as the game called it.
  out = SoundFile{name, std::move(path)};
  return true;
}

void AudioEngine::PlayBackgroundMusic(const std::string& file, bool loop) {
  SoundFile sound;
  if (!Resolve(file, sound)) return;
  backend_->PlayBackgroundMusic(sound, loop);
}

void AudioEngine::StopBackgroundMusic() {
  backend_->StopBackgroundMusic();
}

bool AudioEngine::IsBackgroundMusicPlaying() const {
  return backend_->IsBackgroundMusicPlaying();
}

void AudioEngine::SetBackgroundMusicVolume(float volume) {
  // Stored as given, without clamping, so the getter returns exactly what was set.
  music_volume_ = volume;
  backend_->SetBackgroundMusicVolume(volume);
}

int AudioEngine::PlayEffect(const std::string& file, bool loop, float pitch, float pan,
                            float gain) {
  SoundFile sound;
  if (!Resolve(file, sound)) return kInvalidEffectId;
  // Taken only after the file was found, so a missing file uses up no id. The backend reports no
  // result, so the id is returned even if it could not play the sound.
  const int id = next_effect_id_;
  // Wrapping skips the invalid id and negatives.
  next_effect_id_ = next_effect_id_ == INT32_MAX ? 1 : next_effect_id_ + 1;
  backend_->PlayEffect(id, sound, loop, pitch, pan, gain);
  return id;
}

void AudioEngine::StopEffect(int id) {
  backend_->StopEffect(id);
}

void AudioEngine::StopAllEffects() {
  backend_->StopAllEffects();
}

void AudioEngine::SetEffectsVolume(float volume) {
  effects_volume_ = volume;
  backend_->SetEffectsVolume(volume);
}

void AudioEngine::PreloadEffect(const std::string& file) {
  SoundFile sound;
  if (!Resolve(file, sound)) return;
  backend_->PreloadEffect(sound);
}

}  // namespace zk::audio
