// The library's JNI entry points: JNI_OnLoad keeps the Java VM, installs the
// JNI transport, the device's plug-in, audio and message-box backends (each
// over static Java methods) and starts the game's application object (the
// library-load entry); the natives are thin wrappers over HostNatives.
#include <jni.h>

#include <memory>

#include "Classes/HostNatives.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "host/jni/jni_audio_backend.h"
#include "host/jni/jni_plugin_backend.h"
#include "host/jni/jni_transport.h"
#include "platform-glue/AppEntry.h"

namespace {
JavaVM* g_vm = nullptr;
}

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  g_vm = vm;
  static zk::host::JniTransport transport(vm);
  zk::host::SetHostTransport(&transport);
  static zk::host::JniPluginBackend plugins(vm);
  zk::host::SetPluginBackend(&plugins);
  zk::audio::AudioEngine::Get().UseBackend(std::make_unique<zk::host::JniAudioBackend>(vm));
  zk::host::InstallJniMessageBox(vm);
  zk_app_init();
  return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL Java_com_zelkiana_game_ZelkianaActivity_nativeUnzipCallBack(
    JNIEnv* /*env*/, jclass /*host*/, jboolean success) {
  HostNatives::UnzipFinished(success == JNI_TRUE);
}

extern "C" JNIEXPORT void JNICALL Java_com_zelkiana_game_ZelkianaActivity_nativeImageDownloaded(
    JNIEnv* /*env*/, jclass /*host*/, jboolean success) {
  HostNatives::ImageDownloaded(success == JNI_TRUE);
}

extern "C" JNIEXPORT void JNICALL Java_com_zelkiana_game_ZelkianaActivity_nativePictureSaved(
    JNIEnv* /*env*/, jclass /*host*/, jboolean saved) {
  HostNatives::PictureSaved(saved == JNI_TRUE);
}

extern "C" JNIEXPORT void JNICALL Java_com_jni_NativeJNI_NativeJNI_getScaleRatio(JNIEnv* /*env*/,
                                                                                 jobject /*self*/,
                                                                                 jfloat ratio) {
  HostNatives::ScaleRatioReported(ratio);
}
