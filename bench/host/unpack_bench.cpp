// Unpacking the resource archive the build generated (AES-256 entries) into
// a fresh folder: our unpacker on one worker and on all of them, against
// `7z x` (the reference, which extracts a zip on one thread) on the same
// archive in the same run; and a warm start, which finds the archive already
// unpacked. All report bytes/s of unpacked data.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "host/archive/archive_unpacker.h"
#include "zk/build_settings.h"

namespace {

namespace fs = std::filesystem;

struct BenchArchive {
  fs::path dir;
  fs::path archive = ZK_ASSET_ARCHIVE;
  int64_t unpacked_bytes = 0;
  int64_t entries = 0;

  BenchArchive() {
    dir = fs::temp_directory_path() / ("zk-unpack-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!z) return;
    entries = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
      zip_stat_t st;
      if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0) {
        unpacked_bytes += static_cast<int64_t>(st.size);
      }
    }
    zip_discard(z);
  }
  ~BenchArchive() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

BenchArchive& Archive() {
  static BenchArchive archive;
  return archive;
}

void Describe(benchmark::State& state, const BenchArchive& a) {
  state.SetBytesProcessed(state.iterations() * a.unpacked_bytes);
  state.counters["entries"] = static_cast<double>(a.entries);
  state.SetLabel(a.archive.filename().string());
}

// Argument: the worker limit (1 = a single thread, the fair match for 7z;
// 0 = one per hardware thread, as the host runs it).
void BM_UnpackOurs(benchmark::State& state) {
  BenchArchive& a = Archive();
  const fs::path out = a.dir / "ours";
  const auto workers = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    fs::remove_all(out);  // a cold start every time
    if (!zk::host::UnpackArchive(a.archive, zk::build_settings::kArchivePassword, out, workers)) {
      state.SkipWithError("unpack failed");
    }
  }
  Describe(state, a);
  state.counters["workers"] = static_cast<double>(
      workers != 0 ? workers
                   : std::min(std::thread::hardware_concurrency(), zk::host::kMaxUnpackWorkers));
}
BENCHMARK(BM_UnpackOurs)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Unpack7zReference(benchmark::State& state) {
  BenchArchive& a = Archive();
  const fs::path out = a.dir / "7z";
  const std::string command = "7z x -y -bso0 -bsp0 -p" +
                              std::string(zk::build_settings::kArchivePassword) + " -o" +
                              out.string() + " " + a.archive.string();
  for (auto _ : state) {
    fs::remove_all(out);
    if (std::system(command.c_str()) != 0) state.SkipWithError("7z failed (is p7zip installed?)");
  }
  Describe(state, a);
}
BENCHMARK(BM_Unpack7zReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same archive already unpacked: the stamp, the files and the password
// are checked, nothing is extracted.
void BM_UnpackWarmStart(benchmark::State& state) {
  BenchArchive& a = Archive();
  const fs::path out = a.dir / "warm";
  zk::SetLogSink([](zk::LogLevel, std::string_view, std::string_view) {});
  if (!zk::host::UnpackArchive(a.archive, zk::build_settings::kArchivePassword, out)) {
    state.SkipWithError("unpack failed");
  }
  for (auto _ : state) {
    if (!zk::host::UnpackArchive(a.archive, zk::build_settings::kArchivePassword, out)) {
      state.SkipWithError("warm start failed");
    }
  }
  zk::SetLogSink(nullptr);
  Describe(state, a);
}
BENCHMARK(BM_UnpackWarmStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
