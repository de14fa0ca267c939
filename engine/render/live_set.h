// The live objects of one kind that hold GL objects (textures, programs,
// render targets), so that a lost context can remake every one of them.
// Objects join when they get their GL object and leave when destroyed, on
// whatever thread releases them, hence the lock.
#pragma once

#include <mutex>
#include <unordered_set>
#include <vector>

namespace zk {

template <class T>
class LiveSet {
 public:
  void Add(T* object) {
    std::lock_guard lock(mutex_);
    objects_.insert(object);
  }
  void Remove(T* object) {
    std::lock_guard lock(mutex_);
    objects_.erase(object);
  }
  // The members made on `device`, copied under the lock so that restoring
  // them (which may create or drop others) runs without it.
  template <class Device, class DeviceOf>
  std::vector<T*> On(const Device* device, DeviceOf device_of) const {
    std::lock_guard lock(mutex_);
    std::vector<T*> out;
    for (T* object : objects_) {
      if (device_of(object) == device) out.push_back(object);
    }
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_set<T*> objects_;
};

}  // namespace zk
