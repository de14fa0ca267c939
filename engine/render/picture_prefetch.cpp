#include "engine/render/picture_prefetch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/usable_cores.h"
#include "engine/render/texture.h"

namespace zk {
namespace {

bool IsSealedSheet(const std::string& name) {
  static constexpr std::string_view kSuffix = ".pvr.ccz";
  return name.size() >= kSuffix.size() &&
         name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

std::atomic<size_t> g_ahead_limit{PicturePrefetch::kDefaultAheadBytes};

}  // namespace

struct PicturePrefetch::Batch {
  enum State : int { kWaiting, kClaimed, kDone };
  struct Slot {
    Request request;
    std::atomic<int> state{kWaiting};
    std::optional<formats::Image> image;  // written by the claimant before kDone
  };

  explicit Batch(size_t n) : slots(n) {}

  bool Claim(size_t i) {
    int expected = kWaiting;
    return slots[i].state.compare_exchange_strong(expected, kClaimed, std::memory_order_acq_rel);
  }
  // The next slot for a worker, or false when the list is handed out or
  // cancelled; waits while the pictures decoded ahead are over the limit.
  bool Next(size_t& i) {
    {
      std::unique_lock lock(mutex);
      taken.wait(lock, [&] {
        return cancelled.load(std::memory_order_relaxed) ||
               ahead_bytes < g_ahead_limit.load(std::memory_order_relaxed);
      });
    }
    while (!cancelled.load(std::memory_order_relaxed)) {
      i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= slots.size()) return false;
      if (Claim(i)) return true;
    }
    return false;
  }
  // A slot for the caller to decode while it waits for a worker, or false
  // when none is left or enough is decoded ahead already.
  bool TryNext(size_t& i) {
    {
      std::lock_guard lock(mutex);
      if (ahead_bytes >= g_ahead_limit.load(std::memory_order_relaxed)) return false;
    }
    for (;;) {
      i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= slots.size()) return false;
      if (Claim(i)) return true;
    }
  }
  void Decode(size_t i) {
    Slot& slot = slots[i];
    const Request& r = slot.request;
    std::optional<formats::Image> image;
    // Runs on a worker (or the caller): running out of memory on one picture
    // refuses that picture, never ends the game through an uncaught throw.
    bool out_of_memory = false;
    try {
      image = Read(r.key);
    } catch (const std::bad_alloc&) {
      image.reset();
      out_of_memory = true;
    }
    if (out_of_memory) {
      // The line needs memory too, and another worker may hold what is left
      // at this moment: without it the picture is refused all the same.
      try {
        LogError("Picture refused: %s (out of memory while decoding)", r.key.c_str());
      } catch (const std::bad_alloc&) {
      }
    }
    {
      std::lock_guard lock(mutex);
      if (image) ahead_bytes += image->rgba.size();
      slot.image = std::move(image);
      slot.state.store(kDone, std::memory_order_release);
    }
    done.notify_all();
  }
  std::optional<formats::Image> Read(const std::string& path) const {
    std::optional<formats::Image> image;
    if (std::optional<PageBytes> bytes = FileUtils::ReadPath(path)) {
      if (!IsSealedSheet(path)) {
        image = formats::DecodeImage(*bytes, path);
      } else if (sheet_key) {
        if (auto pvr = formats::OpenSheetContainer(*bytes, *sheet_key, path)) {
          image = formats::DecodePvr(*pvr, path);
        }
      }
    }
    if (image) Texture::PremultiplyAlpha(*image);
    return image;
  }
  // The caller's: the picture of a done slot, no longer counted ahead.
  std::optional<formats::Image> Hand(size_t i) {
    std::optional<formats::Image> image;
    {
      std::lock_guard lock(mutex);
      image = std::move(slots[i].image);
      slots[i].image.reset();
      if (image) ahead_bytes -= image->rgba.size();
    }
    taken.notify_all();
    return image;
  }
  void Cancel() {
    {
      std::lock_guard lock(mutex);
      cancelled = true;
    }
    taken.notify_all();
  }

  std::vector<Slot> slots;
  std::optional<formats::SheetKey> sheet_key;
  // The first picture is the caller's: it asks for it at once, and handing it
  // over from a worker would only add the wait for that worker.
  std::atomic<size_t> next{1};
  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  std::condition_variable done;   // a slot is decoded
  std::condition_variable taken;  // a picture left the ahead count, or the list was cancelled
  size_t ahead_bytes = 0;         // guarded by mutex
};

namespace {

// The process-wide workers: each takes the next picture of the oldest list
// that still has some, and sleeps while there is none.
class DecodePool {
 public:
  static DecodePool& Get() {
    // Never destroyed: workers may still hold a list at exit.
    static DecodePool* pool = new DecodePool(PicturePrefetch::WorkerCount());
    return *pool;
  }
  void Post(std::shared_ptr<PicturePrefetch::Batch> batch) {
    if (workers_ == 0) return;
    // As many workers as the list has pictures for them; waking more would
    // only take cores from the GL thread.
    const size_t wanted = std::min<size_t>(workers_, batch->slots.size() - 1);
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(batch));
    }
    for (size_t i = 0; i < wanted; ++i) wake_.notify_one();
  }

 private:
  explicit DecodePool(unsigned workers) : workers_(workers) {
    for (unsigned i = 0; i < workers; ++i) std::thread([this] { Work(); }).detach();
  }
  void Work() {
    for (;;) {
      std::shared_ptr<PicturePrefetch::Batch> batch;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !queue_.empty(); });
        batch = queue_.front();
      }
      size_t i = 0;
      while (batch->Next(i)) batch->Decode(i);
      // Handed out or cancelled: the first worker to notice retires it.
      std::lock_guard lock(mutex_);
      if (!queue_.empty() && queue_.front() == batch) queue_.pop_front();
    }
  }

  const unsigned workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<PicturePrefetch::Batch>> queue_;
};

}  // namespace

unsigned PicturePrefetch::WorkerCount() {
  const unsigned cores = UsableCores();
  return std::min(cores - 1, kMaxWorkers);
}

unsigned PicturePrefetch::WorkerCountFor(size_t pictures) {
  return static_cast<unsigned>(std::min<size_t>(WorkerCount(), pictures));
}

PicturePrefetch::PicturePrefetch(std::vector<Request> requests,
                                 std::optional<formats::SheetKey> sheet_key)
    : batch_(std::make_shared<Batch>(requests.size())), taken_(requests.size(), false) {
  batch_->sheet_key = sheet_key;
  for (size_t i = 0; i < requests.size(); ++i) {
    index_.emplace(requests[i].key, i);
    batch_->slots[i].request = std::move(requests[i]);
  }
  if (requests.size() > 1) DecodePool::Get().Post(batch_);
}

void PicturePrefetch::SetAheadLimit(size_t bytes) {
  g_ahead_limit = bytes;
}

PicturePrefetch::~PicturePrefetch() {
  batch_->Cancel();
}

size_t PicturePrefetch::Size() const {
  return batch_->slots.size();
}

size_t PicturePrefetch::AheadBytes() const {
  std::lock_guard lock(batch_->mutex);
  return batch_->ahead_bytes;
}

bool PicturePrefetch::Has(const std::string& key) const {
  auto it = index_.find(key);
  return it != index_.end() && !taken_[it->second];
}

std::optional<formats::Image> PicturePrefetch::Take(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end() || taken_[it->second]) return std::nullopt;
  const size_t i = it->second;
  taken_[i] = true;
  Batch& b = *batch_;
  auto ready = [&] { return b.slots[i].state.load(std::memory_order_acquire) == Batch::kDone; };
  if (b.Claim(i)) {
    b.Decode(i);
  } else {
    // A worker has it: rather than idle, this thread decodes what comes later.
    size_t later = 0;
    while (!ready() && b.TryNext(later)) b.Decode(later);
    std::unique_lock lock(b.mutex);
    b.done.wait(lock, ready);
  }
  return b.Hand(i);
}

}  // namespace zk
