// zk_assetgen: draws every asset the game names, packs the make-up sheets and
// writes the asset folder, the asset list, the archive and a contact sheet.
//   zk_assetgen --out DIR --archive FILE --list FILE [--contact FILE] [--jobs N]
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "tools/assetgen/asset_list.h"
#include "tools/assetgen/generators.h"
#include "zk/build_settings.h"

namespace {

using assetgen::Task;

struct Options {
  std::string out, archive, list, contact;
  int jobs = 4;
};

// Reads the arguments as key and value pairs and stops at the first unknown key. The result is
// true only if the three required paths are filled; the contact path may stay empty, which skips
// that sheet.
bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--out")
      o->out = value;
    else if (key == "--archive")
      o->archive = value;
    else if (key == "--list")
      o->list = value;
    else if (key == "--contact")
      o->contact = value;
    else if (key == "--jobs")
      o->jobs = std::clamp(std::atoi(value.c_str()), 1, 16);
    else
      return false;
  }
  return !o->out.empty() && !o->archive.empty() && !o->list.empty();
}

// Runs the tasks on several threads that share one store and returns once they have all ended.
// Tasks start in list order but may finish in another, so a task must not count on the result of
// an earlier one.
void RunTasks(const std::vector<Task>& tasks, assetgen::AssetStore& store, int jobs) {
  std::map<std::string, int> remaining;
  // Counted in full before a thread starts, so a group is reported done only when its last task
  // ends, whichever worker ran it.
  for (const auto& t : tasks) ++remaining[t.group];
  std::mutex mutex;
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // The atomic counter hands each index to one worker; a worker stops when the index it draws is
    // past the end.
    for (size_t i = next++; i < tasks.size(); i = next++) {
      tasks[i].run(store);
      // Taken only after the task has run, so drawing goes on in parallel and just the countdown
      // and the printing wait their turn.
      std::lock_guard lock(mutex);
      if (--remaining[tasks[i].group] == 0)
        std::printf("assetgen: %s done\n", tasks[i].group.c_str());
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(jobs));
  for (int i = 0; i < jobs; ++i) threads.emplace_back(worker);
  // The workers refer to this function's locals, so it must not return before they are joined.
  for (auto& t : threads) t.join();
}

bool WriteFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The file is closed even after a short write, and closing counts towards success because
  // buffered bytes may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(
        stderr,
        "usage: zk_assetgen --out DIR --archive FILE --list FILE [--contact FILE] [--jobs N]\n");
    // A bad command line gives 2; failures further down give 1.
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<Task> tasks;
  assetgen::AddGarmentTasks(tasks);
  assetgen::AddAccessoryTasks(tasks);
  assetgen::AddMakeupFaceTasks(tasks);
  assetgen::AddBackgroundTasks(tasks);
  assetgen::AddDollTasks(tasks);
  assetgen::AddInterfaceTasks(tasks);
  assetgen::AddParticleTasks(tasks);
  assetgen::AddSoundTasks(tasks);
  assetgen::AddSkeletonTasks(tasks);
  assetgen::AddThumbnailTasks(tasks);
  assetgen::AssetStore store;
  RunTasks(tasks, store, options.jobs);
  // Starts after the workers are joined, so it can build on anything the tasks stored.
  assetgen::AddMakeupThumbnails(store);
  std::printf("assetgen: make-up thumbnails done\n");
  if (!assetgen::BuildMakeupSheets(store)) return 1;
  std::printf("assetgen: sheets done\n");

  // The generated set must be exactly what the catalogue tables name.
  const assetgen::AssetList expected = assetgen::ExpectedAssets();
  // Mismatches are gathered and not returned at once, so a single run names every missing or
  // unlisted file.
  bool complete = true;
  const auto files = store.Files();
  for (const auto& name : expected.files) {
    if (files.count(name) == 0) {
      std::fprintf(stderr, "assetgen: missing %s\n", name.c_str());
      complete = false;
    }
  }
  for (const auto& [name, bytes] : files) {
    if (expected.files.count(name) == 0) {
      std::fprintf(stderr, "assetgen: unlisted %s\n", name.c_str());
      complete = false;
    }
  }
  const auto frames = store.Frames();
  for (const auto& name : expected.sheet_frames) {
    if (frames.count(name) == 0) {
      std::fprintf(stderr, "assetgen: missing frame %s\n", name.c_str());
      complete = false;
    }
  }
  // The checks and the store's own failure flag come before the folder, list and archive writes
  // below, so an incomplete set does not reach them.
  if (!complete || store.failed()) return 1;

  if (!store.WriteTo(options.out)) return 1;
  if (!WriteFile(options.list, assetgen::FormatAssetList(expected))) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", options.list.c_str());
    return 1;
  }
  if (!assetgen::WriteArchive(store, options.archive, zk::build_settings::kArchivePassword))
    return 1;
  std::printf("assetgen: archive done (%zu files)\n", files.size());
  if (!options.contact.empty() && !assetgen::WriteContactSheet(store, options.contact)) return 1;
  // Drops the font caches so leak checkers see only the generator's own memory.
  cairo_debug_reset_static_data();
  // Must follow cairo's reset, because cairo's font caches hold fontconfig objects; nothing may
  // draw text after this.
  FcFini();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("assetgen: finished in %.1f s\n", seconds);
  return 0;
}
