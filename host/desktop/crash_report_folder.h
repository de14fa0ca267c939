// Points the crash reporter "libcrashlytics.so" (ours, beside the runner) at
// the host's report folder, under the cache path that getCashPath returns.
#pragma once

#include <string>

namespace zk::host {

inline constexpr const char* kCrashReportFolder = "crash-reports";

// Loads the reporter the way the game will (the game's later load finds the
// same copy) and names "<cache_dir>/crash-reports" as its folder. False,
// silently, when there is no reporter or it is not ours: crash reporting is
// then whatever the reporter does on its own.
bool UseCrashReportFolder(const std::string& cache_dir);

}  // namespace zk::host
