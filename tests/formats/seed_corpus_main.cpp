// Writes the formats seed corpora: formats_seed_corpus <tests/fuzz directory>.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/formats/seed_corpus.h"

// Creates missing folders and overwrites existing seeds. Returns 2 for a wrong argument count and
// 1 at the first stream found in a failed state, leaving the files written before it in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TESTS_FUZZ_DIR\n", argv[0]);
    return 2;
  }
  for (const auto& seed : zk::formats::testing::MakeSeedCorpus()) {
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / seed.corpus;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / seed.file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.bytes.data()),
              static_cast<std::streamsize>(seed.bytes.size()));
    if (!out) return 1;
  }
  return 0;
}
