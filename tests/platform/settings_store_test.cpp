/*
 * Exercises the process-wide settings store against real files in a scratch directory. Values are
 * set in memory, reach disk on Flush, and are read back after Reopen has dropped the in-memory
 * state, which imitates a new run. The later tests place hand-made files under the store's name
 * before reopening, to pin down what happens with odd numbers, broken or oversized content and
 * leftover temporaries. Where log lines are counted, the capture must be alive before the store
 * call that first touches the file.
 */
#include "engine/platform/settings_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/file_utils.h"
#include "tests/platform/test_support.h"

namespace zk {
namespace {

using zk::testing::LogCapture;
using zk::testing::Slurp;
using zk::testing::TempDir;

class PlatformSettingsStore : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  // Runs before tmp_ is destroyed, so the shared store lets go of the directory while it still
  // exists.
  void TearDown() override { store().SetDirectory(""); }

  static SettingsStore& store() { return SettingsStore::Get(); }
  // Drops what is in memory; the next call reads the file again, as a new run would.
  void Reopen() { store().SetDirectory(tmp_.path()); }
  std::string StorePath() const { return tmp_.path() + "/" + SettingsStore::kFileName; }

  TempDir tmp_;
};

TEST_F(PlatformSettingsStore, FlushedValuesSurviveReload) {
  // The smallest normal float: a fixed-point text with few decimals would bring it back as zero.
  const float tiny = std::numeric_limits<float>::min();  // 1.17549435e-38
  store().SetFloat("ScaleRatio", 1.3f);
  store().SetFloat("Tiny", tiny);
  store().SetDouble("Precise", 0.1);
  store().SetInt("Count", -42);
  store().SetInt("Max", std::numeric_limits<int32_t>::max());
  store().SetBool("On", true);
  store().SetString("Name", "Zelki \"2\" \xc3\xa9");
  store().SetString("Gone", "x");
  store().Remove("Gone");
  ASSERT_TRUE(store().Flush());

  Reopen();
  // Comparing bit patterns means the text in the file must carry enough digits to give back
  // exactly the same float, not a close neighbour.
  EXPECT_EQ(std::bit_cast<uint32_t>(store().GetFloat("ScaleRatio")), std::bit_cast<uint32_t>(1.3f));
  EXPECT_EQ(std::bit_cast<uint32_t>(store().GetFloat("Tiny")), std::bit_cast<uint32_t>(tiny));
  EXPECT_EQ(store().GetDouble("Precise"), 0.1);
  EXPECT_EQ(store().GetInt("Count"), -42);
  EXPECT_EQ(store().GetInt("Max"), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(store().GetBool("On"));
  EXPECT_EQ(store().GetString("Name"), "Zelki \"2\" \xc3\xa9");
  EXPECT_FALSE(store().HasKey("Gone"));

  // The file is a plain JSON object a person can read.
  const auto doc = nlohmann::json::parse(Slurp(StorePath()).value_or(""), nullptr, false);
  // The parse is told not to throw, so a missing or broken file yields a discarded value that
  // fails here as an ordinary assertion.
  ASSERT_TRUE(doc.is_object());
  // Eight keys were set and Gone was removed, so seven must be in the file.
  EXPECT_EQ(doc.size(), 7u);
  EXPECT_EQ(doc.at("Count"), -42);
  EXPECT_EQ(doc.at("On"), true);
}

TEST_F(PlatformSettingsStore, UnflushedValuesAreNotWritten) {
  store().SetInt("Kept", 1);
  ASSERT_TRUE(store().Flush());
  store().SetInt("Lost", 2);
  // Changing directory has to discard the pending value; saving it on the way out would make Lost
  // appear below.
  Reopen();
  EXPECT_EQ(store().GetInt("Kept"), 1);
  EXPECT_FALSE(store().HasKey("Lost"));
}

TEST_F(PlatformSettingsStore, LoadsAnExistingFileLazily) {
  tmp_.Write(SettingsStore::kFileName, R"({"ScaleRatio": 2.5, "Level": 3, "Music": false})");
  Reopen();
  EXPECT_EQ(store().GetFloat("ScaleRatio"), 2.5f);
  EXPECT_EQ(store().GetInt("Level"), 3);
  EXPECT_FALSE(store().GetBool("Music", true));
}

TEST_F(PlatformSettingsStore, HandEditedOutOfRangeNumbersReadAsFallback) {
  tmp_.Write(SettingsStore::kFileName, R"({"Big": 1e300, "Huge": 9999999999, "Low": -2147483648})");
  Reopen();
  // 1e300 is finite as a double but beyond the float maximum of about 3.4e38, so only the float
  // read falls back. Likewise 9999999999 exceeds the int32 maximum of 2147483647, while
  // -2147483648 is exactly the minimum and still fits.
  EXPECT_EQ(store().GetFloat("Big", -1.0f), -1.0f);
  EXPECT_EQ(store().GetDouble("Big"), 1e300);
  EXPECT_EQ(store().GetInt("Huge", -1), -1);
  EXPECT_EQ(store().GetInt("Big", -1), -1);
  EXPECT_EQ(store().GetInt("Low"), INT32_MIN);
}

TEST_F(PlatformSettingsStore, FallbackOnMissingKeyOrOtherType) {
  store().SetString("Text", "7");
  store().SetInt("Whole", 7);
  store().SetFloat("Fraction", 2.75f);
  store().SetBool("Flag", true);
  // Text is not parsed, so "7" is no number. Booleans stay apart from numbers in both directions:
  // 7 does not read as true, nor true as 1.
  EXPECT_EQ(store().GetInt("Text", -1), -1);
  EXPECT_EQ(store().GetFloat("Text", -1.0f), -1.0f);
  EXPECT_EQ(store().GetBool("Whole", false), false);
  EXPECT_EQ(store().GetString("Whole", "fb"), "fb");
  EXPECT_EQ(store().GetInt("Flag", -1), -1);
  EXPECT_EQ(store().GetFloat("Missing", 4.5f), 4.5f);
  EXPECT_EQ(store().GetString("Missing", "fb"), "fb");
  // The number types read each other.
  EXPECT_EQ(store().GetFloat("Whole"), 7.0f);
  // 2.75 is cut toward zero; rounding would give 3.
  EXPECT_EQ(store().GetInt("Fraction"), 2);
}

TEST_F(PlatformSettingsStore, NonFiniteNumbersAreRefused) {
  LogCapture log;
  // JSON has no form for NaN or infinity, so each is refused with one log line when set and its
  // key is never created.
  store().SetFloat("Bad", std::nanf(""));
  store().SetDouble("Worse", std::numeric_limits<double>::infinity());
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_FALSE(store().HasKey("Bad"));
  EXPECT_FALSE(store().HasKey("Worse"));
}

TEST_F(PlatformSettingsStore, CorruptFileIsSetAsideAndReplacedByEmptyStore) {
  // The two entries with zero bytes pass an explicit length, 11 and 27, because building a string
  // from a plain literal would stop at the first zero.
  const std::string bad_files[] = {
      "{\"ScaleRatio\": 1.",  // cut short
      "",
      "[1, 2, 3]",
      "{\"ScaleRatio\": null}",
      "{\"ScaleRatio\": [1.5]}",
      std::string("\x00\xff\xfe garbage", 11),
      // Integers beyond the stored 64-bit type, which would wrap to -1 and INT64_MIN.
      "{\"ScaleRatio\": 1.5, \"Big\": 18446744073709551615}",
      "{\"ScaleRatio\": 1.5, \"Big\": 9223372036854775808}",
      // Bytes after the document.
      std::string("{\"ScaleRatio\": 1.5}\0garbage", 27),
      "{\"ScaleRatio\": 1.5} {}",
  };
  for (const std::string& bad : bad_files) {
    // Clears the previous round's copy, so the one compared below must come from this round.
    std::filesystem::remove(StorePath() + ".corrupt");
    tmp_.Write(SettingsStore::kFileName, bad);
    Reopen();
    // Created after Reopen and still expected to see the message: the file is loaded by the HasKey
    // call, not by SetDirectory.
    LogCapture log;
    // Some entries hold a valid ScaleRatio of 1.5, yet it must be absent too: one bad part rejects
    // the whole file.
    EXPECT_FALSE(store().HasKey("ScaleRatio"));
    ASSERT_EQ(log.lines().size(), 1u) << bad;
    EXPECT_NE(log.lines()[0].find(StorePath()), std::string::npos) << log.lines()[0];
    EXPECT_EQ(Slurp(StorePath() + ".corrupt"), bad);
    EXPECT_FALSE(std::filesystem::exists(StorePath()));

    // The game goes on: the store works and writes a sound file again.
    store().SetFloat("ScaleRatio", 0.75f);
    ASSERT_TRUE(store().Flush());
    Reopen();
    EXPECT_EQ(store().GetFloat("ScaleRatio"), 0.75f);
  }
}

// Sound JSON, but more than the store ever writes: set aside unread.
TEST_F(PlatformSettingsStore, FileOverOneMegabyteIsSetAsideAsCorrupt) {
  // Pads to an exact size: the opening takes 28 bytes and the ending 2, so 1048576 bytes need
  // 1048546 fill characters. A size below 30 would wrap the unsigned subtraction.
  const auto store_of = [](size_t bytes) {
    std::string text = "{\"ScaleRatio\": 1.5, \"Pad\": \"";
    const std::string end = "\"}";
    text.append(bytes - text.size() - end.size(), 'x');
    return text + end;
  };
  tmp_.Write(SettingsStore::kFileName, store_of(size_t{1} << 20));
  Reopen();
  EXPECT_EQ(store().GetFloat("ScaleRatio"), 1.5f);  // exactly 1 MB still loads

  // A single byte over the limit, to fix the boundary from the other side.
  const std::string big = store_of((size_t{1} << 20) + 1);
  tmp_.Write(SettingsStore::kFileName, big);
  Reopen();
  LogCapture log;
  EXPECT_FALSE(store().HasKey("ScaleRatio"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(StorePath()), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("larger than 1 MB"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(Slurp(StorePath() + ".corrupt"), big);
  EXPECT_FALSE(std::filesystem::exists(StorePath()));
  store().SetInt("Count", 3);
  ASSERT_TRUE(store().Flush());
  Reopen();
  EXPECT_EQ(store().GetInt("Count"), 3);
}

TEST_F(PlatformSettingsStore, InterruptedWriteLosesNothingFlushedBefore) {
  store().SetFloat("ScaleRatio", 1.5f);
  ASSERT_TRUE(store().Flush());
  // What a crash between creating and renaming the temporary leaves behind.
  const std::string leftover =
      tmp_.Write(std::string(SettingsStore::kFileName) + ".tmp.Ab12Cd", "{\"ScaleRatio\": 9");
  const std::string empty_leftover =
      tmp_.Write(std::string(SettingsStore::kFileName) + ".tmp.zzzzzz", "");

  Reopen();
  LogCapture log;
  EXPECT_EQ(store().GetFloat("ScaleRatio"), 1.5f);
  // Leftover temporaries are a normal trace of a crash: they are removed without a log line, and
  // the flushed value wins over the 9 in the half-written one.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_FALSE(std::filesystem::exists(empty_leftover));
  EXPECT_FALSE(std::filesystem::exists(StorePath() + ".corrupt"));
}

TEST_F(PlatformSettingsStore, DefaultsToTheWritablePath) {
  FileUtils::Get().SetWritablePath(tmp_.path() + "/writable");
  store().SetDirectory("");
  EXPECT_EQ(store().GetFilePath(), tmp_.path() + "/writable/" + SettingsStore::kFileName);
  store().SetInt("Level", 5);
  // The test never creates the writable directory itself, so it has to come into being by the time
  // this succeeds.
  EXPECT_TRUE(store().Flush());
  EXPECT_TRUE(std::filesystem::exists(tmp_.path() + "/writable/" + SettingsStore::kFileName));
  // TearDown resets only the store, so this shared path is restored here. The checks above are all
  // EXPECT, which continue after a failure and so cannot skip it.
  FileUtils::Get().SetWritablePath("");
}

}  // namespace
}  // namespace zk
