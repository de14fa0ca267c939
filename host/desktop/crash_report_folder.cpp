#include "host/desktop/crash_report_folder.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace zk::host {

bool UseCrashReportFolder(const std::string& cache_dir) {
  if (cache_dir.empty()) return false;
  // Never closed: the game keeps using the library until the process ends.
  // By name, the run path finds it beside the program; the program's own
  // folder is also tried by full path, for when dlopen runs on behalf of a
  // sanitizer's runtime, whose run path it then follows. Either way the
  // game's own open by name later finds this copy already loaded.
  void* library = dlopen("libcrashlytics.so", RTLD_LAZY);
  if (!library) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return false;
    std::string path(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/') + 1) + "libcrashlytics.so";
    library = dlopen(path.c_str(), RTLD_LAZY);
  }
  if (!library) return false;
  using SetFolder = void (*)(const char*);
  auto set_folder = reinterpret_cast<SetFolder>(dlsym(library, "zk_crash_reports_set_folder"));
  if (!set_folder) return false;
  set_folder((cache_dir + "/" + kCrashReportFolder).c_str());
  return true;
}

}  // namespace zk::host
