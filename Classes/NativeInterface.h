// The library's calls to the host activity: the static host methods of
// kHostMethods (host/api/host_methods.h), looked up by name and JNI signature
// at the moment of each call, on the engine thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// The last view scale ratio the host reported (start 0). Atomic because the
// host reports it from its own thread.
extern std::atomic<float> scaleRatio;

class NativeInterface {
 public:
  NativeInterface() = delete;

  // The host's cache directory (UTF-8); "" when the host has no such method.
  static std::string getCashPath();
  // Asks the host to unpack the resource archive; it reports through
  // nativeUnzipCallBack, possibly from another thread.
  static void unzipResources(const std::string& password);
  static void showMoreButton(int mode);
  static void hideMoreButton();
  // The host copies "my_image.jpg" from the writable directory to the gallery.
  static void SaveImageToGallery();
  // The host shares the same picture; score is truncated towards zero.
  static void OpenShareActivityWithScore(float score);

  // Shrinks or grows the running scene vertically towards its top edge over
  // 0.5 s and stores r under "ScaleRatio". Engine thread only.
  static void ScaleView(float r);

  // Truncation of the share score (NaN gives 0, out-of-range values clamp).
  static int64_t TruncateScore(float score);
};
