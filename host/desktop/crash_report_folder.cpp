#include "host/desktop/crash_report_folder.h"

#include <dlfcn.h>

namespace zk::host {

bool UseCrashReportFolder(const std::string& cache_dir) {
  if (cache_dir.empty()) return false;
  // Never closed: the game keeps using the library until the process ends.
  void* library = dlopen("libcrashlytics.so", RTLD_LAZY);
  if (!library) return false;
  using SetFolder = void (*)(const char*);
  auto set_folder = reinterpret_cast<SetFolder>(dlsym(library, "zk_crash_reports_set_folder"));
  if (!set_folder) return false;
  set_folder((cache_dir + "/" + kCrashReportFolder).c_str());
  return true;
}

}  // namespace zk::host
