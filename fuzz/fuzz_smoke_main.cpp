// Replays a fuzz target's corpus, then deterministic mutations of each input
// (bit flips, truncations, byte insertions), so that a normal or sanitizer
// build runs the target without libFuzzer. Exit status 0 unless it crashes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// A directory that cannot be opened sets `ec` and gives no entries, so the run then covers just
// the empty input and its mutations.
std::vector<std::vector<uint8_t>> LoadCorpus(const char* dir) {
  std::vector<std::vector<uint8_t>> inputs;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting keeps the order of inputs, and so the random draws
  // each one gets, the same between runs.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& in, std::mt19937& rng) {
  std::vector<uint8_t> out = in;
  switch (rng() % 4) {
    case 0:
      if (!out.empty()) out[rng() % out.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
      break;
    case 1:
      // The new length is below the old one: 4 bytes become 0 to 3.
      if (!out.empty()) out.resize(rng() % out.size());
      break;
    case 2:
      // The new byte goes in front of an existing one; the empty case is split off because a
      // remainder by zero is undefined.
      out.insert(out.begin() + static_cast<long>(out.empty() ? 0 : rng() % out.size()),
                 static_cast<uint8_t>(rng()));
      break;
    default:
      for (int i = 0; i < 8 && !out.empty(); ++i)
        out[rng() % out.size()] = static_cast<uint8_t>(rng());
      break;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [MUTATIONS_PER_INPUT]\n", argv[0]);
    return 2;
  }
  const int mutations = argc > 2 ? std::atoi(argv[2]) : 200;
  std::vector<std::vector<uint8_t>> corpus = LoadCorpus(argv[1]);
  corpus.emplace_back();  // the empty input
  // One generator with a fixed seed serves all inputs in turn, so adding a corpus file changes the
  // mutations of the files sorted after it.
  std::mt19937 rng(12345);
  size_t runs = 0;
  for (const auto& input : corpus) {
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++runs;
    std::vector<uint8_t> current = input;
    for (int i = 0; i < mutations; ++i) {
      // Mutations build on each other for ten rounds, then restart from the input: 200 of them
      // make 20 chains.
      current = Mutate(i % 10 == 0 ? input : current, rng);
      LLVMFuzzerTestOneInput(current.data(), current.size());
      ++runs;
    }
  }
  // The subtraction leaves out the appended empty input: 3 files with 200 mutations print 804 runs
  // from 3 files.
  std::printf("fuzz smoke: %zu inputs run from %zu corpus files\n", runs, corpus.size() - 1);
  return 0;
}
