// Small valid inputs for the format fuzz targets.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zk::formats::testing {

struct SeedFile {
  std::string corpus;  // fuzz target name = folder under tests/fuzz/
  std::string file;
  std::vector<uint8_t> bytes;
};

std::vector<SeedFile> MakeSeedCorpus();

}  // namespace zk::formats::testing
