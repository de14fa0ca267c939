// The natives of com.zelkiana.engine.EngineNatives: the Android app's GL
// thread and UI thread drive the engine through them. Thin wrappers over
// zk::HostedEngine, which owns every rule (threads, queues, misuse).
#include <jni.h>

#include <string>

#include "engine/core/log.h"
#include "engine/platform/file_utils.h"
#include "engine/view/hosted/hosted_engine.h"

namespace {
std::string ToUtf8(JNIEnv* env, jstring text) {
  if (!text) return {};
  const char* utf = env->GetStringUTFChars(text, nullptr);
  if (!utf) {
    env->ExceptionClear();  // out of memory: treated as no text
    return {};
  }
  std::string out(utf);
  env->ReleaseStringUTFChars(text, utf);
  return out;
}
}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_zelkiana_engine_EngineNatives_configure(
    JNIEnv* env, jclass /*natives*/, jstring writable_dir) {
  const std::string dir = ToUtf8(env, writable_dir);
  zk::HostedEngine::Get().Configure(dir);
  // A save killed half way leaves its temporary beside the picture for good;
  // the next start removes it.
  if (!dir.empty()) zk::FileUtils::RemoveLeftoverTemporaries(dir + "/my_image.jpg");
}

extern "C" JNIEXPORT void JNICALL
Java_com_zelkiana_engine_EngineNatives_surfaceCreated(JNIEnv* /*env*/, jclass /*natives*/) {
  zk::HostedEngine::Get().SurfaceCreated();
}

extern "C" JNIEXPORT void JNICALL Java_com_zelkiana_engine_EngineNatives_surfaceChanged(
    JNIEnv* /*env*/, jclass /*natives*/, jint width, jint height) {
  zk::HostedEngine::Get().SurfaceChanged(width, height);
}

extern "C" JNIEXPORT void JNICALL
Java_com_zelkiana_engine_EngineNatives_drawFrame(JNIEnv* /*env*/, jclass /*natives*/) {
  zk::HostedEngine::Get().DrawFrame();
}

extern "C" JNIEXPORT void JNICALL Java_com_zelkiana_engine_EngineNatives_touch(
    JNIEnv* /*env*/, jclass /*natives*/, jint action, jint pointer_id, jfloat x, jfloat y) {
  zk::HostedEngine::Get().Touch(action, pointer_id, x, y);
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_zelkiana_engine_EngineNatives_key(JNIEnv* /*env*/,
                                                                                 jclass /*natives*/,
                                                                                 jint key_code,
                                                                                 jboolean down) {
  return zk::HostedEngine::Get().Key(key_code, down == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_zelkiana_engine_EngineNatives_wantsBackKey(JNIEnv* /*env*/, jclass /*natives*/) {
  return zk::HostedEngine::Get().WantsBackKey() ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT void JNICALL
Java_com_zelkiana_engine_EngineNatives_paused(JNIEnv* /*env*/, jclass /*natives*/) {
  zk::HostedEngine::Get().Paused();
}

extern "C" JNIEXPORT void JNICALL
Java_com_zelkiana_engine_EngineNatives_resumed(JNIEnv* /*env*/, jclass /*natives*/) {
  zk::HostedEngine::Get().Resumed();
}

extern "C" JNIEXPORT void JNICALL
Java_com_zelkiana_engine_EngineNatives_lowMemory(JNIEnv* /*env*/, jclass /*natives*/) {
  zk::HostedEngine::Get().LowMemory();
}
