/*
 * Hands the host's reports to the engine thread in two ways. Unpack results are parked in atomics
 * until a poll picks them up, while the other reports post a closure to the director, so message
 * boxes, saved-picture handling and view scaling run there and not on the calling thread.
 */
#include "Classes/HostNatives.h"

#include <atomic>

#include "Classes/ActivityMenuBar.h"
#include "Classes/LookState.h"
#include "Classes/NativeInterface.h"
#include "Classes/PlatformServices.h"
#include "engine/core/director.h"
#include "engine/core/log.h"

namespace {
// Set by a failure report from any thread, taken by the splash's poll.
std::atomic<bool> unzip_failed{false};
}  // namespace

void HostNatives::UnzipFinished(bool success) {
  if (success) {
    zipFlag.store(1);
  } else {
    unzip_failed.store(true);
  }
}

// The exchange reads and clears in one step, so a failure stored by another thread at the same
// moment is either returned now or kept for the next call.
bool HostNatives::TakeUnzipFailure() {
  return unzip_failed.exchange(false);
}

void HostNatives::ImageDownloaded(bool success) {
  if (success) return;
  zk::Director::Get().Post([] { PlatformServices::ShowMessageBox(kDownloadFailedMessage, ""); });
}

void HostNatives::PictureSaved(bool saved) {
  zk::Director::Get().Post([saved] { ActivityMenuBar::HostSavedPicture(saved); });
}

void HostNatives::ScaleRatioReported(float ratio) {
  // The comparison is false for NaN as well.
  if (!(ratio >= kMinScaleRatio && ratio <= kMaxScaleRatio)) {
    zk::Logf(zk::LogLevel::kWarning, "main", "%f View Scale: not a scale ratio; ignored",
             static_cast<double>(ratio));
    return;
  }
  scaleRatio.store(ratio);
  zk::Logf(zk::LogLevel::kDebug, "main", "%f View Scale", static_cast<double>(ratio));
  zk::Director::Get().Post([ratio] { NativeInterface::ScaleView(ratio); });
}
