/*
 * Answers the game's host calls inside the desktop process. CallStatic checks the argument, then
 * replies at once, exports a picture or hands an unpack to a worker thread that reports through
 * on_unzip_done_. Starting another unpack or destroying the host first joins that worker. mutex_
 * guards the button state, the last paths and the thread handle; busy_ is atomic and read without
 * it, and settings_ stays unchanged after construction.
 */
#include "host/desktop/desktop_host.h"

#include "engine/core/log.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/message_box.h"
#include "host/archive/archive_unpacker.h"
#include "host/desktop/picture_export.h"

namespace zk::host {
namespace {

constexpr const char* kPictureName = "my_image.jpg";
constexpr const char* kGalleryFailedMessage = "The picture could not be saved. Please try again.";
// The archive's own folder, one of the game's search paths. The unpacker
// replaces it as a whole, so it is not the cache folder itself, which also
// holds shared pictures and crash reports.
constexpr const char* kArchiveFolder = "/Resources";

void Forget(std::string& secret) {
  // Writing through a volatile pointer keeps the compiler from dropping the zeros as dead stores.
  // clear() comes last because the loop needs the old size.
  volatile char* p = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

// Results without a text.
CallResult Ok() {
  return {CallStatus::kOk, std::nullopt};
}
CallResult Failed() {
  return {CallStatus::kFailed, std::nullopt};
}

}  // namespace

DesktopHost::DesktopHost(DesktopSettings settings, UnzipDone on_unzip_done, SaveDone on_save_done)
    : settings_(std::move(settings)),
      on_unzip_done_(std::move(on_unzip_done)),
      on_save_done_(std::move(on_save_done)) {
  // A game killed while it wrote the picture left its temporary behind.
  if (!settings_.writable_dir.empty()) {
    // Reads settings_, since the parameter has been moved from.
    FileUtils::RemoveLeftoverTemporaries(settings_.writable_dir + "/" + kPictureName);
  }
}

DesktopHost::~DesktopHost() {
  // The worker uses this object's members, so it must end before they are destroyed.
  WaitForUnpack();
}

void DesktopHost::WaitForUnpack() {
  std::thread worker;
  {
    std::lock_guard lock(mutex_);
    // Taking the thread out under the lock and joining outside it lets the unzip callback use
    // getters that lock mutex_; joining with the lock held would deadlock there.
    worker.swap(unpacker_);
  }
  if (worker.joinable()) worker.join();
}

DesktopHost::MoreButton DesktopHost::GetMoreButton() const {
  std::lock_guard lock(mutex_);
  return more_button_;
}

std::string DesktopHost::LastSavedPicture() const {
  std::lock_guard lock(mutex_);
  return last_saved_;
}

std::string DesktopHost::LastSharedPicture() const {
  std::lock_guard lock(mutex_);
  return last_shared_;
}

void DesktopHost::StartUnpack(std::string password) {
  // Has to precede the lock below, because WaitForUnpack takes the same non-recursive mutex.
  WaitForUnpack();  // one unpack at a time
  std::lock_guard lock(mutex_);
  // Set before the thread starts, so that it cannot overwrite the false a quick worker stores at
  // its end.
  busy_ = true;
  unpacker_ = std::thread([this, password = std::move(password)]() mutable {
    bool ok = false;
    if (settings_.archive_path.empty()) {
      LogError("host: no resource archive set (ZELKIANA_ARCHIVE)");
    } else {
      ok = UnpackArchive(settings_.archive_path, password, settings_.cache_dir + kArchiveFolder);
    }
    Forget(password);
    // Runs on the worker, so the callback must not call WaitForUnpack or start an unpack: the
    // thread would join itself. IsBusy() still returns true during the callback.
    if (on_unzip_done_) on_unzip_done_(ok);
    busy_ = false;
  });
}

CallResult DesktopHost::CallStatic(HostMethod method, const HostArg& arg) {
  // The std::get calls below throw when the variant holds another type, so they depend on this
  // check.
  if (!ArgumentFits(method, arg)) return Failed();

  switch (method) {
    case HostMethod::kGetCashPath:
      return {CallStatus::kOk, settings_.cache_dir};
    case HostMethod::kUnzipResources:
      if (const auto* secret = std::get_if<SecretText>(&arg)) {
        StartUnpack(secret->value);
      } else {
        StartUnpack(std::get<std::string>(arg));
      }
      // Says that the unpack has started, not that it succeeded.
      return Ok();
    case HostMethod::kShowMoreButton: {
      std::lock_guard lock(mutex_);
      more_button_ = {true, std::get<int32_t>(arg)};
      return Ok();
    }
    case HostMethod::kHideMoreButton: {
      std::lock_guard lock(mutex_);
      // The mode keeps its last value; only the visibility changes.
      more_button_.shown = false;
      return Ok();
    }
    case HostMethod::kSaveImageToLibrary: {
      std::string saved = ExportPicture(settings_.writable_dir + "/" + kPictureName,
                                        settings_.gallery_dir, "Zelkiana");
      if (saved.empty()) {
        // Host calls come on the engine thread, where the message box belongs.
        ShowMessageBox(kGalleryFailedMessage, "");
        if (on_save_done_) on_save_done_(false);
        return Failed();
      }
      Logf(LogLevel::kInfo, "host", "picture saved to %s", saved.c_str());
      {
        // The new path is stored before the callback and the lock released, so the callback can
        // call LastSavedPicture.
        std::lock_guard lock(mutex_);
        last_saved_ = saved;
      }
      if (on_save_done_) on_save_done_(true);
      return Ok();
    }
    case HostMethod::kOpenShareActivityWithScore: {
      std::string shared =
          ExportPicture(settings_.writable_dir + "/" + kPictureName, settings_.share_dir, "share");
      // A failed share leaves last_shared_ as it was and, unlike a failed save, shows no message.
      if (shared.empty()) return Failed();
      Logf(LogLevel::kInfo, "host", "share sheet: picture at %s (score %lld)", shared.c_str(),
           static_cast<long long>(std::get<int64_t>(arg)));
      std::lock_guard lock(mutex_);
      last_shared_ = shared;
      return Ok();
    }
  }
  return {CallStatus::kMethodNotFound, std::nullopt};
}

}  // namespace zk::host
