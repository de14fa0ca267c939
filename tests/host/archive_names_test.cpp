// Entry names as bytes, whatever the process locale (these tests run in the C
// locale, as every process does until it picks one): a UTF-8 name unpacks, an
// entry this system cannot write is skipped with one line while the rest
// unpacks, and the stamp lists any name so that the next start matches it.
#include <gtest/gtest.h>
#include <limits.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/archive/archive_stamp.h"
#include "tests/host/archive_test_fixture.h"

namespace zk::host {
namespace {

using zk::testing::ReadWholeFile;
using zk::testing::ZipEntry;

// Adds 201-byte steps (200 letters and a slash) until the path is longer than PATH_MAX. With the
// Linux value of 4096, 20 steps give 4020, which still fits, so a 21st makes 4221. A single part
// stays under the usual 255-byte limit for a name, so it is the total length that makes this path
// unwritable.
std::string DeepPath() {
  std::string path;
  while (path.size() <= PATH_MAX) path += std::string(200, 'd') + "/";
  return path + "deep.png";
}

struct NameCase {
  const char* label;
  std::string name;
  // True expects a file holding "data of <label>", false expects one "skipped entry" log line and
  // no failure of the unpack.
  bool unpacked;  // else skipped with one line
};

const std::vector<NameCase>& NameCases() {
  static const std::vector<NameCase> cases{
      {"non_ascii", "\xc3\xa9.png", true},  // "é.png"
      {"long_part", std::string(300, 'n') + ".png", false},
      {"long_path", DeepPath(), false},
      {"newline", "new\nline.png", false},
  };
  return cases;
}

// AES entries (read with libarchive) and plain ones (read with libzip).
class EntryNamesTest : public ArchiveUnpackerTest,
                       public ::testing::WithParamInterface<const char*> {};

// The parameter is the password, and an empty one writes plain entries. Two ordinary files go in
// with the odd names, to show that a skipped entry does not stop its neighbours.
TEST_P(EntryNamesTest, UnwritableNamesAreSkippedAndTheStampMatchesNextTime) {
  const std::string password = GetParam();
  std::vector<ZipEntry> entries{{"Resources/fine.png", "fine"}, {"b.txt", "b"}};
  for (const NameCase& c : NameCases())
    entries.push_back({c.name, std::string("data of ") + c.label});
  ASSERT_TRUE(testing::WriteZip(Archive(), entries, password));

  ASSERT_TRUE(UnpackArchive(Archive(), password, Cache())) << ::testing::PrintToString(lines_);
  EXPECT_EQ(ReadWholeFile(Cache() / "Resources/fine.png"), "fine");
  EXPECT_EQ(ReadWholeFile(Cache() / "b.txt"), "b");
  // Counted from the table rather than written as a number, so a new case adjusts the expectation
  // by itself. With the present table it ends at 3.
  size_t skipped = 0;
  for (const NameCase& c : NameCases()) {
    if (c.unpacked) {
      EXPECT_EQ(ReadWholeFile(Cache() / c.name), std::string("data of ") + c.label) << c.label;
    } else {
      ++skipped;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(Cache() / "new\nline.png"));
  // The first folder of the over-long path must be absent too: a skipped entry may not leave the
  // leading folders it would have needed.
  EXPECT_FALSE(std::filesystem::exists(Cache() / std::string(200, 'd')));
  size_t skip_lines = 0;
  for (const std::string& line : lines_) {
    if (line.find("skipped entry") != std::string::npos) ++skip_lines;
    // A raw newline in a name would split one log entry into two lines, so the logged form of the
    // name has to differ from its bytes.
    EXPECT_EQ(line.find('\n'), std::string::npos) << "a name is written as it is: " << line;
  }
  EXPECT_EQ(skip_lines, skipped) << ::testing::PrintToString(lines_);
  ExpectNothingStrayWritten();

  // Emptied so that "already unpacked" can come from the second run alone. That run has to match
  // the stamp although three entries of the archive have no file in the cache.
  lines_.clear();
  ASSERT_TRUE(UnpackArchive(Archive(), password, Cache()));
  EXPECT_TRUE(LogMentions("already unpacked")) << ::testing::PrintToString(lines_);
}

INSTANTIATE_TEST_SUITE_P(Encryption, EntryNamesTest, ::testing::Values(kPassword, ""),
                         [](const auto& encryption) {
                           // Tests the first character of the password: the empty string starts
                           // with its terminator, which gives "Plain".
                           return std::string(*encryption.param ? "Aes" : "Plain");
                         });

// Safety still fails the whole unpack, however the name is also unwritable.
TEST_F(ArchiveUnpackerTest, TraversalWithAnUnwritableNameStillFailsTheUnpack) {
  // The second name climbs out of the cache and also holds a newline. The refusal has to win,
  // because a skip would let the unpack succeed with "fine.txt" in place.
  ASSERT_TRUE(
      testing::WriteZip(Archive(), {{"fine.txt", "ok"}, {"../bad\nname.txt", "x"}}, kPassword));
  EXPECT_FALSE(Unpack());
  EXPECT_TRUE(LogMentions("refused entry"));
  // Not even the cache folder exists, so the refusal comes before the first write.
  EXPECT_FALSE(std::filesystem::exists(Cache()));
}

TEST(StampNameTest, EveryByteSequenceRoundTripsOnOneLine) {
  std::string every_byte;
  // Starts at 1 because a file name cannot contain a zero byte. That leaves 255 values, among them
  // the newline, the space and the percent sign.
  for (int b = 1; b < 256; ++b) every_byte += static_cast<char>(b);
  for (const std::string& name :
       {every_byte, std::string("plain/name.png"), std::string("100% sure.png"),
        std::string("new\nline"), std::string("\xff\xfe"), std::string("%41")}) {
    const std::string encoded = EncodeStampName(name);
    // The explicit length of 4 puts the zero byte into the searched set; without it the string
    // would end at the space.
    EXPECT_EQ(encoded.find_first_of(std::string("\n\r \0", 4)), std::string::npos) << encoded;
    // This also covers "%41": if the percent sign were not escaped itself, decoding would turn
    // that name into "A".
    EXPECT_EQ(DecodeStampName(encoded), name) << encoded;
  }
  EXPECT_EQ(EncodeStampName("Resources/a~b.png"), "Resources/a~b.png") << "plain names stay";
  // Malformed forms: a percent sign with no digit, with one digit or with non-hex digits, and a
  // raw space, which an encoded name does not contain.
  for (const char* bad : {"%", "%4", "%4g", "a b", "%zz"}) {
    EXPECT_FALSE(DecodeStampName(bad).has_value()) << bad;
  }
}

TEST_F(ArchiveUnpackerTest, StampListsNamesWithAnyBytes) {
  const std::filesystem::path folder = tmp_ / "stamped";
  std::filesystem::create_directories(folder);
  const std::vector<StampedFile> files{
      {"a b.png", 1}, {"100%.png", 2}, {"\xc3\xa9.png", 3}, {"new\nline.png", 4}};
  for (const StampedFile& f : files) {
    // Gives the file on disk the size its stamp entry states, 1 to 4 bytes, so that the folder and
    // the list agree.
    std::ofstream(folder / f.name) << std::string(f.size, 'x');
  }
  // This archive supplies an identity for the stamp and nothing else; its one entry has no
  // relation to the files listed.
  ASSERT_TRUE(testing::WriteZip(Archive(), {{"a.txt", "a"}}, kPassword));
  const std::optional<ArchiveIdentity> identity = IdentifyArchive(Archive());
  ASSERT_TRUE(identity.has_value());
  ASSERT_TRUE(WriteStamp(folder, *identity, files));
  const auto matched = MatchingStamp(folder, *identity);
  ASSERT_TRUE(matched.has_value());
  ASSERT_EQ(matched->size(), files.size());
  // Compared index by index, so the stamp has to keep the order of the list as well as the names.
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ((*matched)[i].name, files[i].name);
}

}  // namespace
}  // namespace zk::host
