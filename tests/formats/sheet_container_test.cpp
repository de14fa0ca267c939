/*
 * Seals sample pictures and checks that opening gives them back, and that a wrong key, damage,
 * truncation or a false inner length is refused with one error line naming the sheet. The offsets
 * used here imply the layout: magic at 0, version at 4, a 12-byte nonce at 5, an 8-byte length at
 * 17, the body from 25 and a 16-byte tag at the end. Keys are passed explicitly or set part by
 * part for the whole process, and that shared state must be cleared between tests.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include "engine/formats/image.h"
#include "engine/formats/sheet_container.h"
#include "tests/formats/log_capture.h"
#include "zk/build_settings.h"

namespace zk::formats {
namespace {

using testing::LogCapture;
using Bytes = std::vector<uint8_t>;

// The four parts differ, and none reads the same with its bytes reversed, so a mix-up in either
// order yields a different key.
constexpr SheetKey kKey = {0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210};

// In the opened sheets' own buffer type, to compare with them.
PageBytes SamplePvr(int seed) {
  // The seed changes how fast the byte values climb, so seeds 3 and 7 give pictures of equal size
  // but different content.
  Image image{24, 16, {}};
  for (int i = 0; i < 24 * 16 * 4; ++i) image.rgba.push_back(static_cast<uint8_t>(i * seed / 5));
  const Bytes pvr = EncodePvrRgba8888(image);
  return {pvr.begin(), pvr.end()};
}

class SheetContainerTest : public ::testing::Test {
 protected:
  // The process key outlives a test object; without this, a key set by one test would be found by
  // the next, which may expect none.
  void TearDown() override { ClearSheetKey(); }
  const PageBytes pvr_ = SamplePvr(3);
  // Must stay below pvr_, since members are initialised in declaration order and this one reads
  // it.
  const Bytes sealed_ = SealSheetContainer(pvr_, kKey);
};

TEST_F(SheetContainerTest, RoundTripsAndCompresses) {
  ASSERT_FALSE(sealed_.empty());
  EXPECT_EQ(Bytes(sealed_.begin(), sealed_.begin() + 4), (Bytes{'Z', 'K', 'S', 'C'}));
  LogCapture log;
  auto opened = OpenSheetContainer(sealed_, kKey, "Zelki2Makeup-0.pvr.ccz");
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(*opened, pvr_);
  EXPECT_TRUE(log.lines().empty());
  // A constant fill compresses very well, so a sealed size under a tenth of the input shows that
  // compression takes place.
  const Bytes flat(pvr_.size(), 0x11);
  EXPECT_LT(SealSheetContainer(flat, kKey).size(), flat.size() / 10) << "contents are compressed";
}

// Sealing takes no random input: the same content and key give identical bytes, which keeps built
// sheets reproducible. The nonce must then vary with the content, because repeating one under the
// same key for different data undermines common stream encryption. Bytes 5 to 16 hold it.
TEST_F(SheetContainerTest, DeterministicWithDistinctNoncesPerContent) {
  EXPECT_EQ(SealSheetContainer(pvr_, kKey), sealed_);
  const Bytes other = SealSheetContainer(SamplePvr(7), kKey);
  ASSERT_GT(other.size(), 17u);
  EXPECT_NE(Bytes(other.begin() + 5, other.begin() + 17),
            Bytes(sealed_.begin() + 5, sealed_.begin() + 17));
}

TEST_F(SheetContainerTest, KeyPartsAreBigEndianInOrder) {
  // Swapping the byte order of one part, or two parts, must give another key.
  SheetKey swapped_bytes = kKey;
  // These are the bytes of 0x01234567 in reverse order.
  swapped_bytes[0] = 0x67452301;
  SheetKey swapped_parts = {kKey[1], kKey[0], kKey[2], kKey[3]};
  for (const SheetKey& wrong : {swapped_bytes, swapped_parts, SheetKey{}}) {
    LogCapture log;
    EXPECT_FALSE(OpenSheetContainer(sealed_, wrong, "wrong_key.pvr.ccz").has_value());
    EXPECT_TRUE(log.OneLineNaming("wrong_key.pvr.ccz"));
  }
}

// Flips one bit at a time in every part of the layout, including the header fields, and expects a
// refusal wherever it lands. The length is hit at both its first byte, 17, and its last, 24.
TEST_F(SheetContainerTest, EveryDamagedRegionIsRefused) {
  struct Region {
    const char* name;
    size_t at;
  };
  const Region regions[] = {{"magic", 0},
                            {"version", 4},
                            {"nonce", 9},
                            {"length", 17},
                            {"length_high", 24},
                            {"body_first", 25},
                            {"body_middle", sealed_.size() / 2},
                            {"tag", sealed_.size() - 16},
                            {"tag_last", sealed_.size() - 1}};
  for (const Region& r : regions) {
    // The lowest and the highest bit are tried separately, each on a fresh copy, so the two
    // changes never combine.
    for (uint8_t mask : {uint8_t{0x01}, uint8_t{0x80}}) {
      Bytes damaged = sealed_;
      damaged[r.at] ^= mask;
      LogCapture log;
      EXPECT_FALSE(OpenSheetContainer(damaged, kKey, "damaged.pvr.ccz").has_value()) << r.name;
      EXPECT_TRUE(log.OneLineNaming("damaged.pvr.ccz")) << r.name;
    }
  }
}

TEST_F(SheetContainerTest, TruncationAndExtraBytesAreRefused) {
  // 0 and 3 bytes end before the magic is complete, 25 is a header with nothing after it, and 40
  // is one short of the 41 that header and tag need together. The last length loses a single byte
  // of the tag.
  for (size_t keep : {size_t{0}, size_t{3}, size_t{25}, size_t{40}, sealed_.size() - 1}) {
    LogCapture log;
    EXPECT_FALSE(
        OpenSheetContainer(std::span(sealed_).first(keep), kKey, "cut.pvr.ccz").has_value())
        << keep;
    EXPECT_TRUE(log.OneLineNaming("cut.pvr.ccz")) << keep;
  }
  Bytes longer = sealed_;
  longer.push_back(0);
  LogCapture log;
  EXPECT_FALSE(OpenSheetContainer(longer, kKey, "long.pvr.ccz").has_value());
  EXPECT_TRUE(log.OneLineNaming("long.pvr.ccz"));
}

// Follows the process key through its states: unset, three parts of four, complete, and cleared. A
// partial key counts as no key, so opening without an explicit one must fail until part 3 arrives.
TEST_F(SheetContainerTest, ProcessKeyNeedsAllFourParts) {
  EXPECT_FALSE(GetSheetKey().has_value());
  for (int i = 0; i < 3; ++i) SetSheetKeyPart(i, kKey[static_cast<size_t>(i)]);
  EXPECT_FALSE(GetSheetKey().has_value());
  {
    LogCapture log;
    EXPECT_FALSE(OpenSheetContainer(sealed_, "early.pvr.ccz").has_value());
    EXPECT_TRUE(log.OneLineNaming("early.pvr.ccz"));
  }
  SetSheetKeyPart(3, kKey[3]);
  EXPECT_EQ(GetSheetKey(), kKey);
  EXPECT_EQ(OpenSheetContainer(sealed_, "ready.pvr.ccz"), pvr_);
  {
    LogCapture log;
    // Valid indexes are 0 to 3. No sheet is involved, so the test counts the log lines and looks
    // for no file name.
    SetSheetKeyPart(4, 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(GetSheetKey(), kKey) << "an out-of-range part changes nothing";
  }
  ClearSheetKey();
  EXPECT_FALSE(GetSheetKey().has_value());
}

// Seals with the build's key passed directly and opens through the process key, so both routes
// have to agree on the order of the parts.
TEST_F(SheetContainerTest, BuildKeyOpensWhatItSealed) {
  const SheetKey build_key = {build_settings::kSheetKey[0], build_settings::kSheetKey[1],
                              build_settings::kSheetKey[2], build_settings::kSheetKey[3]};
  for (int i = 0; i < 4; ++i) SetSheetKeyPart(i, build_key[static_cast<size_t>(i)]);
  LogCapture log;
  EXPECT_EQ(OpenSheetContainer(SealSheetContainer(pvr_, build_key), "built.pvr.ccz"), pvr_);
  EXPECT_TRUE(log.lines().empty());
}

// Authentic seals around insides no sound writer makes: the reader behind
// authentication refuses each with one line.
TEST_F(SheetContainerTest, AuthenticSheetWithABadInsideIsRefused) {
  uLongf size = compressBound(static_cast<uLong>(pvr_.size()));
  Bytes stream(size);
  ASSERT_EQ(compress2(stream.data(), &size, pvr_.data(), static_cast<uLong>(pvr_.size()), 9), Z_OK);
  stream.resize(size);
  // Control case: the untouched stream with its true length opens, so the refusals below come from
  // the altered insides and not from this way of sealing.
  EXPECT_EQ(OpenSheetContainer(SealCompressedSheet(stream, pvr_.size(), kKey), kKey, "ok"), pvr_);

  struct Inside {
    const char* name;
    Bytes compressed;
    uint64_t declared;
  };
  // The first three break the stream itself. The others keep a good stream and misstate its
  // length, where being off by one in either direction is already enough for refusal.
  const Inside insides[] = {
      {"not_a_stream", Bytes(64, 0x42), pvr_.size()},
      {"empty_stream", {}, pvr_.size()},
      {"stream_cut_short", Bytes(stream.begin(), stream.begin() + stream.size() / 2), pvr_.size()},
      {"declared_shorter", stream, pvr_.size() - 1},
      {"declared_longer", stream, pvr_.size() + 1},
      {"declared_zero", stream, 0},
      {"declared_beyond_any_picture", stream, uint64_t{1} << 40},
  };
  for (const Inside& inside : insides) {
    const Bytes bad = SealCompressedSheet(inside.compressed, inside.declared, kKey);
    // Sealing has to succeed even for these, or the refusal below would say nothing about the
    // reader.
    ASSERT_FALSE(bad.empty()) << inside.name;
    LogCapture log;
    EXPECT_FALSE(OpenSheetContainer(bad, kKey, "inside.pvr.ccz").has_value()) << inside.name;
    EXPECT_TRUE(log.OneLineNaming("inside.pvr.ccz")) << inside.name;
  }
  // The nonce covers the declared length: one stream, two lengths, two nonces.
  const Bytes a = SealCompressedSheet(stream, 10, kKey);
  const Bytes b = SealCompressedSheet(stream, 11, kKey);
  EXPECT_NE(Bytes(a.begin() + 5, a.begin() + 17), Bytes(b.begin() + 5, b.begin() + 17));
}

// Reports the highest resident size so far, in kilobytes on Linux. It never falls, so the
// difference between two calls is the growth of the peak, including memory already freed again.
long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A sheet resealed with its own data but a declared length far beyond it: the
// declaration bounds the output and never sizes a buffer, so opening it costs
// about what the real data costs, and the mismatch is refused.
TEST_F(SheetContainerTest, LyingLengthIsABoundNotAnAllocation) {
  Image image{512, 512, {}};
  // Values repeat every 251 bytes, so the 1 MiB of pixels compresses into a small stream.
  for (int i = 0; i < 512 * 512 * 4; ++i) image.rgba.push_back(static_cast<uint8_t>(i % 251));
  const Bytes pvr = EncodePvrRgba8888(image);
  uLongf size = compressBound(static_cast<uLong>(pvr.size()));
  Bytes stream(size);
  ASSERT_EQ(compress2(stream.data(), &size, pvr.data(), static_cast<uLong>(pvr.size()), 9), Z_OK);
  stream.resize(size);

  const uint64_t within_budget = uint64_t{240} << 20;  // a picture the budget allows
  // Taken after the picture and stream exist, so their own memory is not counted as a cost of
  // opening.
  const long before_kb = PeakResidentKb();
  {
    LogCapture log;
    EXPECT_FALSE(OpenSheetContainer(SealCompressedSheet(stream, within_budget, kKey), kKey,
                                    "Zelki2Makeup-0.pvr.ccz")
                     .has_value());
    EXPECT_TRUE(log.OneLineNaming("Zelki2Makeup-0.pvr.ccz"));
  }
  // The limit of 64 MiB lies far above the roughly 1 MiB of real data and far below the declared
  // 240 MiB.
  EXPECT_LT(PeakResidentKb() - before_kb, 64 * 1024)
      << "the declared length was allocated rather than the real output";

  // The declaration of the reproducer: a full-size RGBA picture, more than the
  // pixel budget lets any picture decode to, refused from the header.
  const uint64_t full_size = (uint64_t{16384} * 16384 * 4) + 4096;
  LogCapture log;
  EXPECT_FALSE(
      OpenSheetContainer(SealCompressedSheet(stream, full_size, kKey), kKey, "full.pvr.ccz")
          .has_value());
  EXPECT_TRUE(log.OneLineNaming("full.pvr.ccz"));
  // Uses the same baseline as before, so the limit covers both openings together.
  EXPECT_LT(PeakResidentKb() - before_kb, 64 * 1024);
}

}  // namespace
}  // namespace zk::formats
