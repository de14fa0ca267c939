// Unpacking an AES-256 resource archive: our unpacker against `7z x` (the
// reference) on the same archive in the same run. Both report bytes/s of
// unpacked data.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host/archive/archive_unpacker.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kPassword = "BenchPassword0123456789abcdefghijklmnopqrstuvwxyzAB";

struct BenchArchive {
  fs::path dir;
  fs::path archive;
  int64_t unpacked_bytes = 0;

  BenchArchive() {
    dir = fs::temp_directory_path() / ("zk-unpack-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    archive = dir / "resources.zip";
    std::mt19937 random(7);
    std::vector<std::string> contents;
    // A few hundred small picture-like files (a header, then noisy rows that
    // compress a little) and a few big ones.
    for (int i = 0; i < 300; ++i) contents.push_back(PictureLike(random, 2000 + i * 37));
    for (int i = 0; i < 4; ++i) contents.push_back(PictureLike(random, 2 * 1024 * 1024));

    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (size_t i = 0; i < contents.size(); ++i) {
      std::string name =
          (i < 300 ? "Resources/thumbs/t" : "Resources/big/b") + std::to_string(i) + ".png";
      zip_source_t* src = zip_source_buffer(z, contents[i].data(), contents[i].size(), 0);
      zip_int64_t index = zip_file_add(z, name.c_str(), src, 0);
      zip_file_set_encryption(z, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, kPassword);
      unpacked_bytes += static_cast<int64_t>(contents[i].size());
    }
    zip_close(z);  // reads the buffers, so `contents` must live until here
  }
  ~BenchArchive() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  static std::string PictureLike(std::mt19937& random, size_t size) {
    std::string data = "\x89PNG\r\n\x1a\n";
    data.reserve(size);
    while (data.size() < size) {
      char value = static_cast<char>(random() % 64);
      size_t run = 1 + random() % 8;
      data.append(std::min(run, size - data.size()), value);
    }
    return data;
  }
};

BenchArchive& Archive() {
  static BenchArchive archive;
  return archive;
}

// Argument: the worker limit (0 = one per hardware thread, as the host runs it;
// 1 = a single thread, to show what the parallel extraction gains).
void BM_UnpackOurs(benchmark::State& state) {
  BenchArchive& a = Archive();
  fs::path out = a.dir / "ours";
  const auto workers = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    fs::remove_all(out);
    if (!zk::host::UnpackArchive(a.archive, kPassword, out, workers)) {
      state.SkipWithError("unpack failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * a.unpacked_bytes);
}
BENCHMARK(BM_UnpackOurs)
    ->ArgName("workers")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Unpack7zReference(benchmark::State& state) {
  BenchArchive& a = Archive();
  fs::path out = a.dir / "7z";
  const std::string command = "7z x -y -bso0 -bsp0 -p" + std::string(kPassword) + " -o" +
                              out.string() + " " + a.archive.string();
  for (auto _ : state) {
    fs::remove_all(out);
    if (std::system(command.c_str()) != 0) state.SkipWithError("7z failed (is p7zip installed?)");
  }
  state.SetBytesProcessed(state.iterations() * a.unpacked_bytes);
}
BENCHMARK(BM_Unpack7zReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
