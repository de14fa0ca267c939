// The checked unpacker as the Java host calls it from its worker thread:
// com.zelkiana.engine.Archive.unpack(archivePath, destinationDir, password).
// No Java exception is ever left pending and the password is never logged.
#include <jni.h>

#include <new>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "host/archive/archive_unpacker.h"

namespace {

void Forget(std::string& secret) {
  volatile char* p = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

// The string's modified UTF-8 in a copy of our own, released at once; nullopt
// for a null string or when the JVM could not copy it (its OutOfMemoryError is
// cleared). The JVM's buffer is read only: it may be the string's own storage.
std::optional<std::string> CopyString(JNIEnv* env, jstring text) {
  if (text == nullptr) return std::nullopt;
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (chars == nullptr) {
    env->ExceptionClear();
    return std::nullopt;
  }
  const jsize length = env->GetStringUTFLength(text);
  std::optional<std::string> copy;
  try {
    copy.emplace(chars, static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
  }
  env->ReleaseStringUTFChars(text, chars);
  return copy;
}

}  // namespace

extern "C" JNIEXPORT jboolean JNICALL
Java_com_zelkiana_engine_Archive_unpack(JNIEnv* env, jclass /*archive_class*/, jstring archive_path,
                                        jstring destination_dir, jstring password) {
  std::optional<std::string> archive = CopyString(env, archive_path);
  std::optional<std::string> destination = CopyString(env, destination_dir);
  std::optional<std::string> secret = CopyString(env, password);
  bool ok = false;
  if (!archive || archive->empty() || !destination || destination->empty() || !secret) {
    zk::LogError("host: Archive.unpack needs an archive path, a destination and a password");
  } else {
    try {
      ok = zk::host::UnpackArchive(*archive, *secret, *destination);
    } catch (const std::exception& e) {
      zk::Logf(zk::LogLevel::kError, "host", "resource archive %s: %s", archive->c_str(), e.what());
    } catch (...) {
      zk::Logf(zk::LogLevel::kError, "host", "resource archive %s: unpack failed",
               archive->c_str());
    }
  }
  if (secret) Forget(*secret);
  return ok ? JNI_TRUE : JNI_FALSE;
}
