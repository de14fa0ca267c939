// Reading and decoding a list of pictures on worker threads, ahead of the
// thread that will make textures of them. The texture cache owns one while a
// screen builds; this class knows nothing of textures or devices, only files
// and pixels, so that no GL call ever happens off the GL thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/formats/image.h"
#include "engine/formats/sheet_container.h"

namespace zk {

class PicturePrefetch {
 public:
  struct Request {
    std::string name;  // as the caller names it (what FileUtils reads)
    std::string key;   // the resolved full path the cache files it under
  };

  // At most this many workers, however many cores the machine has: decoding
  // beyond it is bound by memory bandwidth, and the GL thread is one more.
  static constexpr unsigned kMaxWorkers = 8;
  // The worker count this machine gets for `pictures` pictures: one per core
  // but one (the GL thread decodes too while it waits), bounded, never more
  // than the pictures. Zero on a single core: the caller's thread does it all.
  static unsigned WorkerCountFor(size_t pictures);

  // Starts `workers` threads on `requests` in order. Sealed sheets
  // (".pvr.ccz") are opened with `sheet_key`; the caller leaves them out when
  // it has none.
  PicturePrefetch(std::vector<Request> requests, std::optional<formats::SheetKey> sheet_key,
                  unsigned workers);
  // Stops the workers; pictures not taken are dropped.
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // Whether `key` is one of the requests and not yet taken.
  bool Has(const std::string& key) const;
  // The premultiplied picture of `key`, decoding it on this thread when no
  // worker has started on it, otherwise waiting for the worker. Nothing when
  // the file was bad (the decoder logged it). Each key is taken once.
  std::optional<formats::Image> Take(const std::string& key);

  size_t Size() const { return slots_.size(); }
  unsigned Workers() const { return static_cast<unsigned>(workers_.size()); }

 private:
  enum State : int { kWaiting, kClaimed, kDone };
  struct Slot {
    Request request;
    std::atomic<int> state{kWaiting};
    std::optional<formats::Image> image;  // written by the claimant before kDone
    bool taken = false;                   // caller's thread only
  };

  void Work();
  bool Claim(Slot& slot);
  void Decode(Slot& slot);

  std::vector<Slot> slots_;
  std::unordered_map<std::string, size_t> index_;  // key -> slot; caller's thread only
  std::optional<formats::SheetKey> sheet_key_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
};

}  // namespace zk
