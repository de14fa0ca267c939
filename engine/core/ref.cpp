#include "engine/core/ref.h"

#include "engine/core/log.h"

namespace zk {
namespace {
std::vector<Ref*>& Pool() {
  static std::vector<Ref*> pool;
  return pool;
}
}  // namespace

Ref::~Ref() = default;

void Ref::Release() {
  ZK_ASSERT_LOG(ref_count_ > 0, "reference count should be greater than 0");
  if (ref_count_ == 0) return;
  if (--ref_count_ == 0) delete this;
}

Ref* Ref::Autorelease() {
  ReleasePool::Add(this);
  return this;
}

void ReleasePool::Add(Ref* object) {
  Pool().push_back(object);
}

void ReleasePool::Drain() {
  // Releasing may free objects whose destructors autorelease others; swap
  // first so that those land in the next drain instead of this loop.
  std::vector<Ref*> batch;
  batch.swap(Pool());
  for (Ref* object : batch) object->Release();
}

size_t ReleasePool::Size() {
  return Pool().size();
}

}  // namespace zk
