// Reading and decoding a list of pictures on worker threads, ahead of the
// thread that will make textures of them. The texture cache owns one while a
// screen builds; this class knows nothing of textures or devices, only files
// and pixels, so that no GL call ever happens off the GL thread.
//
// The workers are one process-wide pool, started on first use and kept, so a
// screen pays no thread start-up; they serve one list at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/formats/image.h"
#include "engine/formats/sheet_container.h"

namespace zk {

class PicturePrefetch {
 public:
  struct Request {
    std::string name;  // as the caller names it
    std::string key;   // the resolved full path: read from, and what the cache files it under
  };

  // At most this many workers, however many cores the machine has: decoding
  // beyond it is bound by memory bandwidth, and the GL thread is one more.
  static constexpr unsigned kMaxWorkers = 8;
  // The pool size for this process: one worker per core it may run on but
  // one (the GL thread decodes too while it waits), bounded; zero on a single
  // core, where the caller's thread does it all. Counted from the affinity
  // mask: workers beyond the usable cores only take turns with the GL thread.
  static unsigned WorkerCount();
  // Workers that serve a list of `pictures`: the pool, never more than the list.
  static unsigned WorkerCountFor(size_t pictures);

  // Decoded pictures not yet taken may hold this many bytes before the workers
  // wait for the caller to take some (each worker may overshoot by the one
  // picture it is on), so a screen's art is not held twice over for long.
  // The make-up screen's four sheets alone are about 74 MB decoded: with this
  // limit the workers pause only until the first sheet is taken.
  static constexpr size_t kDefaultAheadBytes = size_t{64} << 20;
  static void SetAheadLimit(size_t bytes);

  // Hands `requests` to the workers, in order, but for the first: the caller
  // is about to ask for it and decodes it itself (so list first what a build
  // asks for first). Sealed sheets (".pvr.ccz") are
  // opened with `sheet_key`; the caller leaves them out when it has none.
  PicturePrefetch(std::vector<Request> requests, std::optional<formats::SheetKey> sheet_key);
  // Stops handing out pictures; those not taken are dropped (a worker still
  // decoding one finishes it on its own time and lets it go).
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // Whether `key` is one of the requests and not yet taken.
  bool Has(const std::string& key) const;
  // The premultiplied picture of `key`, decoding it on this thread when no
  // worker has started on it, otherwise waiting for the worker. Nothing when
  // the file was bad (the decoder logged it). Each key is taken once.
  std::optional<formats::Image> Take(const std::string& key);

  size_t Size() const;
  // Bytes of the pictures decoded and not yet taken (dropped ones included).
  size_t AheadBytes() const;

  struct Batch;  // shared with the workers

 private:
  std::shared_ptr<Batch> batch_;
  std::unordered_map<std::string, size_t> index_;  // key -> slot; caller's thread only
  std::vector<bool> taken_;                        // caller's thread only
};

}  // namespace zk
