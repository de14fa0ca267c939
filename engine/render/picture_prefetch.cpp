#include "engine/render/picture_prefetch.h"

#include <algorithm>

#include "engine/platform/file_utils.h"

namespace zk {
namespace {

bool IsSealedSheet(const std::string& name) {
  static constexpr std::string_view kSuffix = ".pvr.ccz";
  return name.size() >= kSuffix.size() &&
         name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

// The texture's own convention (colour times alpha), done here so that the
// GL thread only uploads. Opaque pixels are left as they are.
void Premultiply(formats::Image& image) {
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  uint8_t* rgba = image.rgba.data();
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = &rgba[i * 4];
    const unsigned a = p[3];
    if (a == 255) continue;
    p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
    p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
    p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
  }
}

}  // namespace

unsigned PicturePrefetch::WorkerCountFor(size_t pictures) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned workers = std::min(cores - 1, kMaxWorkers);
  return static_cast<unsigned>(std::min<size_t>(workers, pictures));
}

PicturePrefetch::PicturePrefetch(std::vector<Request> requests,
                                 std::optional<formats::SheetKey> sheet_key, unsigned workers)
    : slots_(requests.size()), sheet_key_(sheet_key) {
  for (size_t i = 0; i < requests.size(); ++i) {
    index_.emplace(requests[i].key, i);
    slots_[i].request = std::move(requests[i]);
  }
  workers = static_cast<unsigned>(std::min<size_t>(workers, slots_.size()));
  workers_.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

PicturePrefetch::~PicturePrefetch() {
  stop_ = true;
  for (std::thread& worker : workers_) worker.join();
}

bool PicturePrefetch::Has(const std::string& key) const {
  auto it = index_.find(key);
  return it != index_.end() && !slots_[it->second].taken;
}

bool PicturePrefetch::Claim(Slot& slot) {
  int expected = kWaiting;
  return slot.state.compare_exchange_strong(expected, kClaimed, std::memory_order_acq_rel);
}

void PicturePrefetch::Decode(Slot& slot) {
  const Request& r = slot.request;
  std::optional<formats::Image> image;
  if (std::optional<std::vector<uint8_t>> bytes = FileUtils::Get().ReadFile(r.name)) {
    if (!IsSealedSheet(r.key)) {
      image = formats::DecodeImage(*bytes, r.key);
    } else if (sheet_key_) {
      if (auto pvr = formats::OpenSheetContainer(*bytes, *sheet_key_, r.key)) {
        image = formats::DecodePvr(*pvr, r.key);
      }
    }
  }
  if (image) Premultiply(*image);
  {
    std::lock_guard lock(mutex_);
    slot.image = std::move(image);
    slot.state.store(kDone, std::memory_order_release);
  }
  done_.notify_all();
}

void PicturePrefetch::Work() {
  // In request order, so that what the caller asks for first is ready first.
  while (!stop_.load(std::memory_order_relaxed)) {
    const size_t i = next_.fetch_add(1, std::memory_order_relaxed);
    if (i >= slots_.size()) return;
    if (Claim(slots_[i])) Decode(slots_[i]);
  }
}

std::optional<formats::Image> PicturePrefetch::Take(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end() || slots_[it->second].taken) return std::nullopt;
  Slot& slot = slots_[it->second];
  slot.taken = true;
  if (Claim(slot)) {
    Decode(slot);
  } else {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return slot.state.load(std::memory_order_acquire) == kDone; });
  }
  std::lock_guard lock(mutex_);
  return std::move(slot.image);
}

}  // namespace zk
