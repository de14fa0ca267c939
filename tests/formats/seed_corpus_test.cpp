/*
 * Compares each seed file on disk with the bytes MakeSeedCorpus produces, then runs the bytes from
 * disk through the decoder that suits their corpus. A mismatch therefore points to a changed
 * format or generator, and a decode failure to an input that no longer gets past the reader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/formats/image.h"
#include "engine/formats/particle_config.h"
#include "engine/formats/plist.h"
#include "engine/formats/sheet_container.h"
#include "engine/formats/sprite_sheet.h"
#include "fuzz/formats/fuzz_sheet_key.h"
#include "tests/formats/seed_corpus.h"

namespace zk::formats {
namespace {

// The committed seeds must be the ones the generator makes today, so a
// format change cannot leave the fuzzers starting from stale inputs.
TEST(SeedCorpusTest, CommittedSeedsMatchTheGeneratorAndAreValid) {
  for (const auto& seed : testing::MakeSeedCorpus()) {
    SCOPED_TRACE(seed.corpus + "/" + seed.file);
    const auto path = std::filesystem::path(ZK_FUZZ_CORPUS_DIR) / seed.corpus / seed.file;
    std::ifstream in(path, std::ios::binary);
    // A missing file ends the whole test, while differing bytes are only recorded, so the validity
    // checks below still run for them.
    ASSERT_TRUE(in.good()) << "regenerate with formats_seed_corpus tests/fuzz";
    const std::vector<uint8_t> committed((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    EXPECT_EQ(committed, seed.bytes);
    if (seed.corpus == "image_decode") {
      EXPECT_TRUE(DecodeImage(committed, seed.file).has_value());
    } else if (seed.corpus == "sheet_container") {
      // Sheet seeds are kept unsealed, so they are sealed with the fuzz key first and then opened
      // with that same key.
      auto pvr =
          OpenSheetContainer(fuzzing::SealFuzzInput(committed), fuzzing::kFuzzSheetKey, seed.file);
      ASSERT_TRUE(pvr.has_value());
      EXPECT_TRUE(DecodePvr(*pvr, seed.file).has_value());
    } else {
      // Any other corpus name is taken to be a property list; two of the files also have to
      // satisfy the reader built on top of it.
      auto plist = ParsePlist(committed, seed.file);
      ASSERT_TRUE(plist.has_value());
      if (seed.file == "sheet.plist") {
        EXPECT_TRUE(ParseSheetIndex(*plist, seed.file).has_value());
      }
      if (seed.file == "particle.plist") {
        EXPECT_TRUE(ParseParticleConfig(*plist, seed.file).has_value());
      }
    }
  }
}

}  // namespace
}  // namespace zk::formats
