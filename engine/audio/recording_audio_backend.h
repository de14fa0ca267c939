// A backend that keeps every call with its arguments and the game time, for
// tests and the runner's dump; it can pass the calls on to a real backend.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace zk::audio {

struct AudioCallRecord {
  using FieldValue = std::variant<bool, int, float, double, std::string>;

  std::string call;                 // the engine call's name, e.g. "PlayEffect"
  double time = 0;                  // Director total time when the call was made
  std::optional<std::string> file;  // as the game named it
  std::optional<bool> loop;
  std::optional<float> pitch;
  std::optional<float> pan;
  std::optional<float> gain;
  std::optional<float> volume;
  std::optional<int> id;

  // Every present field by name, "call" first and "time" last, ready for a
  // JSON object.
  std::vector<std::pair<std::string, FieldValue>> Fields() const;
  bool operator==(const AudioCallRecord&) const = default;
};

class RecordingAudioBackend : public AudioBackend {
 public:
  // Without `inner` the backend is silent like the null one.
  explicit RecordingAudioBackend(std::unique_ptr<AudioBackend> inner = nullptr);

  const std::vector<AudioCallRecord>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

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
  AudioCallRecord& Record(const char* call);

  std::unique_ptr<AudioBackend> inner_;
  std::vector<AudioCallRecord> calls_;
};

}  // namespace zk::audio
