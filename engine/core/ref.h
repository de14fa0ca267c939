// Intrusive reference counting with deferred release at the end of the frame.
//
// Factories follow one pattern: allocate, initialise, and on success hand the
// object to the release pool (it then lives until the end of the frame unless
// something retains it); on failure destroy it and return nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zk {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void Retain() { ++ref_count_; }
  void Release();
  // Schedules one Release() for the next drain of the release pool.
  Ref* Autorelease();
  uint32_t RefCount() const { return ref_count_; }

 protected:
  Ref() = default;
  virtual ~Ref();

 private:
  uint32_t ref_count_ = 1;
};

// The pool of deferred releases, drained by the director after each frame.
class ReleasePool {
 public:
  static void Add(Ref* object);
  static void Drain();
  static size_t Size();
};

// Allocate, initialise, autorelease; nullptr (and nothing leaked) if init fails.
template <class T, class Init>
T* CreateWith(Init&& init) {
  T* object = new T();
  if (!init(object)) {
    delete object;
    return nullptr;
  }
  object->Autorelease();
  return object;
}

// Owning smart pointer for Ref objects (retains on copy, releases on drop).
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor)
    if (p_) p_->Retain();
  }
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~RefPtr() { Reset(); }
  RefPtr& operator=(RefPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  void Reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const RefPtr& o) const { return p_ == o.p_; }

 private:
  T* p_ = nullptr;
};

}  // namespace zk
