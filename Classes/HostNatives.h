// What the host's native calls do. The JNI natives and the desktop host both
// call these functions; they may run on any thread.
#pragma once

class HostNatives {
 public:
  HostNatives() = delete;

  // true: zipFlag = 1; false: a failure the splash takes with
  // TakeUnzipFailure. Both are polled by the splash on the engine thread.
  static void UnzipFinished(bool success);
  // Whether a failed unpack was reported since the last call; clears it.
  static bool TakeUnzipFailure();
  // false: posts the download-failure message box to the engine thread.
  static void ImageDownloaded(bool success);
  // The host's word on the gallery copy it was asked for: posts it to the
  // engine thread, where the activity that asked shows "Photo saved!" only
  // when `saved` (the host itself tells the player of a failure).
  static void PictureSaved(bool saved);
  // Stores scaleRatio, logs "%f View Scale" and posts ScaleView to the engine thread.
  // A ratio that is not a number from kMinScaleRatio to kMaxScaleRatio (a
  // view a sixteenth of its height up to sixteen times it) would make the
  // scene vanish, mirror or fill the screen with one pixel: it is logged
  // once and ignored, neither remembered nor stored.
  static void ScaleRatioReported(float ratio);
  static constexpr float kMinScaleRatio = 1.0f / 16;
  static constexpr float kMaxScaleRatio = 16.0f;

  static constexpr const char* kUnzipFailedMessage =
      "The game's pictures could not be prepared. Please check the free space and try again.";
  static constexpr const char* kDownloadFailedMessage =
      "There is some problem in downloading the Image. Please try after some time.";
};
