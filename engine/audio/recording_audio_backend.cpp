/*
 * Keeps a list of audio calls and forwards them to an inner backend. Record appends an entry with
 * the call's name and the game time, and the calling method fills in just the arguments it has
 * before forwarding. The music query is answered by the inner backend and leaves no entry. Fields
 * turns an entry into name and value pairs for output.
 */
#include "engine/audio/recording_audio_backend.h"

#include "engine/core/director.h"

namespace zk::audio {

std::vector<std::pair<std::string, AudioCallRecord::FieldValue>> AudioCallRecord::Fields() const {
  std::vector<std::pair<std::string, FieldValue>> fields;
  fields.emplace_back("call", call);
  // Tests whether the optional is set, not its value, so a recorded false or 0 is still listed. A
  // StopEffect entry yields call, id and time.
  if (id) fields.emplace_back("id", *id);
  if (file) fields.emplace_back("file", *file);
  if (loop) fields.emplace_back("loop", *loop);
  if (pitch) fields.emplace_back("pitch", *pitch);
  if (pan) fields.emplace_back("pan", *pan);
  if (gain) fields.emplace_back("gain", *gain);
  if (volume) fields.emplace_back("volume", *volume);
  fields.emplace_back("time", time);
  return fields;
}

// A null inner backend is replaced by the silent one, so forwarding needs no null check.
RecordingAudioBackend::RecordingAudioBackend(std::unique_ptr<AudioBackend> inner)
    : inner_(inner ? std::move(inner) : std::make_unique<NullAudioBackend>()) {}

// The returned reference points into calls_ and is good only until the next Record or Clear, so
// callers fill it in at once.
AudioCallRecord& RecordingAudioBackend::Record(const char* call) {
  AudioCallRecord& record = calls_.emplace_back();
  record.call = call;
  record.time = Director::Get().GetTotalTime();
  return record;
}

void RecordingAudioBackend::PlayBackgroundMusic(const SoundFile& file, bool loop) {
  AudioCallRecord& r = Record("PlayBackgroundMusic");
  // Stores the game's name, not the resolved path, so entries do not depend on where the file was
  // found.
  r.file = file.name;
  r.loop = loop;
  inner_->PlayBackgroundMusic(file, loop);
}

void RecordingAudioBackend::StopBackgroundMusic() {
  Record("StopBackgroundMusic");
  inner_->StopBackgroundMusic();
}

bool RecordingAudioBackend::IsBackgroundMusicPlaying() const {
  return inner_->IsBackgroundMusicPlaying();
}

void RecordingAudioBackend::SetBackgroundMusicVolume(float volume) {
  // Recorded as received; any clamping is left to the inner backend.
  Record("SetBackgroundMusicVolume").volume = volume;
  inner_->SetBackgroundMusicVolume(volume);
}

void RecordingAudioBackend::PlayEffect(int id, const SoundFile& file, bool loop, float pitch,
                                       float pan, float gain) {
  AudioCallRecord& r = Record("PlayEffect");
  r.id = id;
  r.file = file.name;
  r.loop = loop;
  r.pitch = pitch;
  r.pan = pan;
  r.gain = gain;
  inner_->PlayEffect(id, file, loop, pitch, pan, gain);
}

void RecordingAudioBackend::StopEffect(int id) {
  Record("StopEffect").id = id;
  inner_->StopEffect(id);
}

void RecordingAudioBackend::StopAllEffects() {
  Record("StopAllEffects");
  inner_->StopAllEffects();
}

void RecordingAudioBackend::SetEffectsVolume(float volume) {
  Record("SetEffectsVolume").volume = volume;
  inner_->SetEffectsVolume(volume);
}

void RecordingAudioBackend::PreloadEffect(const SoundFile& file) {
  Record("PreloadEffect").file = file.name;
  inner_->PreloadEffect(file);
}

}  // namespace zk::audio
