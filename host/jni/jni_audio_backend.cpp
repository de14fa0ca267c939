/*
 * Turns each audio request into one static call on the Java audio host and keeps the little state
 * needed between calls: whether music was started, and which host id belongs to each looping
 * effect. PlayEffect records that id, StopEffect translates and removes it, and StopAllEffects
 * clears the map. Only PlayEffect looks at the call's result.
 */
#include "host/jni/jni_audio_backend.h"

#include "host/jni/java_call.h"

namespace zk::host {

void JniAudioBackend::PlayBackgroundMusic(const audio::SoundFile& file, bool loop) {
  CallJavaStatic(vm_, kAudioHostClass, "playMusic", "(Ljava/lang/String;Z)V",
                 {JavaArg::Text(file.path), JavaArg::Bool(loop)});
  // Records the request, not the playback: it is set whatever the call's outcome, and only
  // StopBackgroundMusic resets it.
  music_playing_ = true;
}

void JniAudioBackend::StopBackgroundMusic() {
  CallJavaStatic(vm_, kAudioHostClass, "stopMusic", "()V", {});
  music_playing_ = false;
}

void JniAudioBackend::SetBackgroundMusicVolume(float volume) {
  CallJavaStatic(vm_, kAudioHostClass, "setMusicVolume", "(F)V", {JavaArg::Float(volume)});
}

void JniAudioBackend::PlayEffect(int id, const audio::SoundFile& file, bool loop, float pitch,
                                 float pan, float gain) {
  JavaResult r = CallJavaStatic(vm_, kAudioHostClass, "playEffect", "(Ljava/lang/String;ZFFF)I",
                                {JavaArg::Text(file.path), JavaArg::Bool(loop),
                                 JavaArg::Float(pitch), JavaArg::Float(pan), JavaArg::Float(gain)});
  // A host id of 0 counts as no id. If looping effect 7 gets host id 42, StopEffect(7) sends 42.
  if (r.status == CallStatus::kOk && r.int_value != 0) host_ids_[id] = r.int_value;
  // Only looping effects can be stopped later; one-shots are not tracked forever.
  if (!loop) host_ids_.erase(id);
}

void JniAudioBackend::StopEffect(int id) {
  auto it = host_ids_.find(id);
  // One-shots and unknown ids end here without a Java call.
  if (it == host_ids_.end()) return;
  CallJavaStatic(vm_, kAudioHostClass, "stopEffect", "(I)V", {JavaArg::Int(it->second)});
  host_ids_.erase(it);
}

void JniAudioBackend::StopAllEffects() {
  CallJavaStatic(vm_, kAudioHostClass, "stopAllEffects", "()V", {});
  host_ids_.clear();
}

void JniAudioBackend::SetEffectsVolume(float volume) {
  CallJavaStatic(vm_, kAudioHostClass, "setEffectsVolume", "(F)V", {JavaArg::Float(volume)});
}

void JniAudioBackend::PreloadEffect(const audio::SoundFile& file) {
  CallJavaStatic(vm_, kAudioHostClass, "preloadEffect", "(Ljava/lang/String;)V",
                 {JavaArg::Text(file.path)});
}

}  // namespace zk::host
