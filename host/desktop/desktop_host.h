// The in-process desktop host: the host activity's static methods
// (kHostMethods), offered through HostTransport.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "host/api/host_transport.h"
#include "host/desktop/desktop_settings.h"

namespace zk::host {

class DesktopHost : public HostTransport {
 public:
  // Called from the unpacking thread with the result, as the device host
  // calls nativeUnzipCallBack.
  using UnzipDone = std::function<void(bool success)>;

  // Called on the engine thread after every gallery copy with its outcome, as
  // the device host calls nativePictureSaved.
  using SaveDone = std::function<void(bool saved)>;

  DesktopHost(DesktopSettings settings, UnzipDone on_unzip_done, SaveDone on_save_done = nullptr);
  ~DesktopHost() override;  // waits for a running unpack
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  CallResult CallStatic(HostMethod method, const HostArg& arg) override;

  struct MoreButton {
    bool shown = false;
    int mode = 0;
  };
  MoreButton GetMoreButton() const;
  // True while an unpack runs on the worker thread.
  bool IsBusy() const { return busy_.load(); }
  // Paths of the last gallery save and share; "" before any.
  std::string LastSavedPicture() const;
  std::string LastSharedPicture() const;
  // Waits until a running unpack has reported.
  void WaitForUnpack();
  const DesktopSettings& Settings() const { return settings_; }

 private:
  void StartUnpack(std::string password);

  DesktopSettings settings_;
  UnzipDone on_unzip_done_;
  SaveDone on_save_done_;
  mutable std::mutex mutex_;
  MoreButton more_button_;
  std::string last_saved_, last_shared_;
  std::thread unpacker_;
  std::atomic<bool> busy_{false};
};

}  // namespace zk::host
