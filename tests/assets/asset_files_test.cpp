// The generated files: archive, pictures, sheets, skeleton and the asset list.
#include <gtest/gtest.h>
#include <zip.h>

#include <nlohmann/json.hpp>

#include "Classes/AssetCatalogue.h"
#include "Classes/DressupCatalogue.h"
#include "Classes/MakeupCatalogue.h"
#include "engine/formats/plist.h"
#include "engine/formats/sheet_container.h"
#include "engine/formats/sprite_sheet.h"
#include "tests/assets/asset_fixture.h"
#include "zk/build_settings.h"

namespace zk::assets_test {
namespace {

using catalogue::FormatPattern;

// Holds the parsed asset list for all tests of the suite, so the list file is read once and not
// once per test. The tests share one object and must only read it: a change made in one would show
// in those that run after it.
class GeneratedAssets : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the suite's first test, so list_ is set before a test body
  // uses it.
  static void SetUpTestSuite() { list_ = new ListedAssets(ReadAssetList(ZK_ASSET_LIST)); }
  static void TearDownTestSuite() {
    delete list_;
    list_ = nullptr;
  }
  static ListedAssets* list_;
};
ListedAssets* GeneratedAssets::list_ = nullptr;

// Reads one entry fully; nothing when it cannot be decrypted.
std::optional<std::vector<uint8_t>> ReadEntry(zip_t* zip, zip_uint64_t index,
                                              const char* password) {
  // The password goes in with this call and not into the archive handle, so the same open archive
  // can be tried with several passwords. A null result covers a password that the entry's stored
  // verifier rejects.
  zip_file_t* file = zip_fopen_index_encrypted(zip, index, 0, password);
  if (file == nullptr) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  // Declared outside the loop because its last value is needed after it: 0 means the end of the
  // entry, a negative value a failed read.
  zip_int64_t n;
  while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  zip_fclose(file);
  // Bytes gathered before a failure are dropped. The AES verifier is only two bytes long, so a
  // wrong password can now and then pass the open; the authentication code checked at the end of
  // the data then makes the read fail here.
  if (n < 0) return std::nullopt;
  return bytes;
}

TEST_F(GeneratedAssets, ArchiveHoldsExactlyTheListedFilesUnderThePassword) {
  int error = 0;
  zip_t* zip = zip_open(ZK_ASSET_ARCHIVE, ZIP_RDONLY, &error);
  ASSERT_NE(zip, nullptr);
  std::set<std::string> names;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    // Fatal on failure, since st is not initialised and the next lines read its fields.
    ASSERT_EQ(zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st), 0);
    EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256) << st.name;
    names.insert(st.name);
  }
  // Comparing whole sets catches both directions: a listed file that was not packed and a packed
  // file that is not listed.
  EXPECT_EQ(names, list_->files);
  // Every entry decrypts with the build's password and matches the folder copy.
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
    const auto bytes =
        ReadEntry(zip, static_cast<zip_uint64_t>(i), build_settings::kArchivePassword);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(bytes.has_value()) << name;
    EXPECT_EQ(*bytes, ReadBytes(std::string(ZK_ASSET_DIR) + "/" + name)) << name;
  }
  // A wrong password is refused by the AES check.
  for (const char* wrong :
       {"", "wrong-password", "Zk7dev0Archive4Pass9Word2Letters5And8Digits3Only1y"}) {
    // The password is a build setting, so a build could use one of these candidates; that one is
    // then the right password and would open the entry.
    if (std::string(wrong) == build_settings::kArchivePassword) continue;
    EXPECT_FALSE(ReadEntry(zip, 0, wrong).has_value()) << wrong;
  }
  zip_close(zip);
}

TEST_F(GeneratedAssets, EveryPictureDecodes) {
  int pictures = 0;
  for (const auto& name : list_->files) {
    const bool picture = name.ends_with(".png") || name.ends_with(".jpg");
    if (!picture) continue;
    const auto image = LoadPicture(name);
    ASSERT_TRUE(image.has_value()) << name;
    EXPECT_FALSE(image->Empty()) << name;
    ++pictures;
  }
  // A floor on the count keeps the loop from passing on an empty or badly filtered list, where no
  // picture would be decoded at all.
  EXPECT_GT(pictures, 900);
  // Backgrounds are numbered from 1 up to and including the count, and each must have exactly the
  // design size.
  for (int n = 1; n <= catalogue::kBackgroundCount; ++n) {
    const auto bg = LoadPicture(FormatPattern(catalogue::kBackgroundPattern, n));
    ASSERT_TRUE(bg.has_value());
    EXPECT_EQ(bg->width, catalogue::kDesignWidth);
    EXPECT_EQ(bg->height, catalogue::kDesignHeight);
  }
}

TEST_F(GeneratedAssets, SheetsDecryptWithTheKeyAndHoldTheirFrames) {
  std::set<std::string> frames;
  for (const auto& [name, image] : SheetFrames()) frames.insert(name);
  EXPECT_EQ(frames, list_->sheet_frames);
  // A missing frame makes at() throw, which GoogleTest reports as a failure of this test.
  const auto& doll = SheetFrames().at("makeup_default_char.png");
  EXPECT_EQ(doll.width, catalogue::kMakeupDollWidth);
  EXPECT_EQ(doll.height, catalogue::kMakeupDollHeight);
  // The wrong key is refused.
  const auto bytes = ReadBytes(std::string(ZK_ASSET_DIR) + "/Zelki2Makeup-0.pvr.ccz");
  // Flipping the lowest bit of the first word gives a key that differs from the build's key
  // whatever that key is; the other three words stay right.
  formats::SheetKey wrong = {build_settings::kSheetKey[0] ^ 1u, build_settings::kSheetKey[1],
                             build_settings::kSheetKey[2], build_settings::kSheetKey[3]};
  EXPECT_FALSE(formats::OpenSheetContainer(bytes, wrong, "Zelki2Makeup-0.pvr.ccz").has_value());
}

// Frames are packed tightly but never over one another, and stored trimmed:
// each keeps only part of its untrimmed picture, at an offset inside it.
TEST_F(GeneratedAssets, SheetFramesDoNotOverlapAndAreStoredTrimmed) {
  // Areas summed over all sheets, so the final ratio is about the total and not each frame. A 400
  // x 200 frame cut from a 400 x 400 picture adds 80000 to stored and 160000 to untrimmed, a ratio
  // of 0.5.
  double stored = 0, untrimmed = 0;
  for (int i = 0; i < catalogue::kMakeupSheetCount; ++i) {
    const auto name = catalogue::FormatPattern(catalogue::kMakeupSheetIndexPattern, i);
    const auto plist = formats::ParsePlist(ReadBytes(std::string(ZK_ASSET_DIR) + "/" + name), name);
    ASSERT_TRUE(plist.has_value()) << name;
    const auto index = formats::ParseSheetIndex(*plist, name);
    ASSERT_TRUE(index.has_value()) << name;
    const auto& frames = index->frames;
    for (size_t a = 0; a < frames.size(); ++a) {
      const Rect& r = frames[a].frame;
      stored += static_cast<double>(r.size.width) * r.size.height;
      untrimmed += static_cast<double>(frames[a].source_size.width) * frames[a].source_size.height;
      EXPECT_LE(r.size.width, frames[a].source_size.width) << frames[a].name;
      EXPECT_LE(r.size.height, frames[a].source_size.height) << frames[a].name;
      // Starting at a + 1 compares each pair once and no frame with itself. Only frames of the
      // same sheet are compared, as rectangles of different sheets may coincide.
      for (size_t b = a + 1; b < frames.size(); ++b) {
        const Rect& q = frames[b].frame;
        // Two rectangles are apart when one ends at or before the other's start on either axis.
        // Touching edges count as apart: a frame at x = 0 of width 10 and one at x = 10 pass,
        // while one at x = 9 in the same rows overlaps.
        const bool apart =
            r.origin.x + r.size.width <= q.origin.x || q.origin.x + q.size.width <= r.origin.x ||
            r.origin.y + r.size.height <= q.origin.y || q.origin.y + q.size.height <= r.origin.y;
        EXPECT_TRUE(apart) << frames[a].name << " overlaps " << frames[b].name;
      }
    }
  }
  // Many make-up layers are face-sized pictures on a doll-sized canvas.
  EXPECT_LT(stored, untrimmed * 0.75);
}

TEST_F(GeneratedAssets, SkeletonHasTheGamesBonesAndALoopingIdle) {
  const auto json =
      nlohmann::json::parse(ReadText(std::string(ZK_ASSET_DIR) + "/" + catalogue::kSkeletonJson));
  std::set<std::string> bones;
  for (const auto& bone : json.at("bones")) bones.insert(bone.at("name").get<std::string>());
  for (std::string_view bone : catalogue::kDollBones)
    EXPECT_TRUE(bones.count(std::string(bone))) << bone;
  // The attachment check further down takes the first skin by index, which works only on an array.
  ASSERT_TRUE(json.at("skins").is_array());
  const auto& still = json.at("animations").at(catalogue::kSkeletonIdleAnimation);
  for (const auto& [bone, timelines] : still.at("bones").items()) {
    EXPECT_TRUE(bones.count(bone)) << bone;
    for (const auto& [kind, keys] : timelines.items()) {
      // With a single key, front and back would be the same element and the comparison below would
      // pass without proving anything.
      ASSERT_GE(keys.size(), 2u) << bone << " " << kind;
      // These are copies, so erasing the time leaves the parsed document alone. The times of the
      // first and last key differ by nature; everything else must match, or the pose would jump
      // when the animation restarts.
      auto first = keys.front(), last = keys.back();
      first.erase("time");
      last.erase("time");
      EXPECT_EQ(first, last) << bone << " " << kind << " does not loop";
    }
  }
  // The atlas names its page and a region for every attachment of the skin.
  const auto atlas = ReadText(std::string(ZK_ASSET_DIR) + "/" + catalogue::kSkeletonAtlas);
  // rfind with position 0 can match only at the very start, so the atlas must begin with the page
  // name.
  EXPECT_EQ(atlas.rfind(catalogue::kSkeletonAtlasPage, 0), 0u);
  for (const auto& [slot, attachments] : json.at("skins")[0].at("attachments").items()) {
    for (const auto& [name, attachment] : attachments.items()) {
      // The line breaks on both sides demand a whole line: a region "arm_left" does not satisfy an
      // attachment named "arm".
      EXPECT_NE(atlas.find("\n" + name + "\n"), std::string::npos) << name;
    }
  }
}

TEST_F(GeneratedAssets, CommittedListIsCurrent) {
  EXPECT_EQ(ReadText(ZK_COMMITTED_ASSET_LIST), ReadText(ZK_ASSET_LIST))
      << "run the zk_asset_list_update target and commit resources/asset-list.txt";
}

// Walks the catalogue tables independently of the generator's list code.
TEST_F(GeneratedAssets, ListCoversEveryNameTheCataloguesProduce) {
  std::vector<std::string> names;
  for (const auto& c : catalogue::kDressupCategories) {
    names.emplace_back(c.button_image);
    for (int n = c.first_item; n <= c.last_item; ++n)
      names.push_back(FormatPattern(c.thumbnail_pattern, n));
  }
  for (const auto& layer : catalogue::kDollLayers) {
    names.emplace_back(layer.first_image);
    // A layer without a worn pattern has only its first image, which was added above.
    if (layer.worn_pattern.empty()) continue;
    for (int n = layer.first_item; n <= layer.last_item; ++n) {
      // A pattern with two slots cannot be filled from the item number alone; the eyelash loop
      // below builds its names from set and item.
      if (catalogue::PatternSlots(layer.worn_pattern) == 2) continue;
      // Not every hairstyle has a back part, so a back picture is expected only for the numbers
      // HasHairBack accepts.
      if (layer.layer == catalogue::DollLayer::kHairBack && !catalogue::HasHairBack(n)) continue;
      names.push_back(FormatPattern(layer.worn_pattern, n));
    }
  }
  for (const auto& set : catalogue::kEyelashSets) {
    for (int n = 1; n <= set.items; ++n) {
      names.push_back(FormatPattern("dressup_ela_%d_%d_open.png", {set.set, n}));
      names.push_back(FormatPattern("dressup_ela_%d_%d_close.png", {set.set, n}));
    }
  }
  for (const auto& l : catalogue::kMakeupPictureLists) {
    for (int n = l.first; n <= l.last; ++n) names.push_back(FormatPattern(l.button_pattern, n));
  }
  for (const auto& t : catalogue::kMakeupTools) names.emplace_back(t.image);
  for (std::string_view n : catalogue::kFixedAssets) names.emplace_back(n);
  for (const auto& name : names) EXPECT_TRUE(list_->files.count(name)) << name;
  // Sheet frames and image files of the make-up categories land where the game looks.
  for (const auto& c : catalogue::kMakeupCategories) {
    // Eyelashes are left out of this loop; one of their file names is checked directly after it.
    if (c.code == catalogue::MakeupCategory::kEyelashes) continue;
    // A reference to one of the two sets, chosen by the category's source: a name found in the
    // wrong set does not count.
    auto& where =
        c.source == catalogue::ImageSource::kSheetFrame ? list_->sheet_frames : list_->files;
    for (int n = c.first_item; n <= c.last_item; ++n) {
      EXPECT_TRUE(where.count(FormatPattern(c.image_pattern, n))) << c.image_pattern << " " << n;
    }
  }
  EXPECT_TRUE(list_->files.count("makeup_ela_4_(10)_close.png"));
  EXPECT_TRUE(list_->sheet_frames.count("makeup_hair_24_back.png"));
  // The opposite case to hairstyle 24: style 3 has no back part, so a list that simply named a
  // back for every style would fail here.
  EXPECT_FALSE(list_->sheet_frames.count("makeup_hair_3_back.png"));
}

}  // namespace
}  // namespace zk::assets_test
