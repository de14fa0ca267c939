/*
 * Checks how skeleton JSON becomes skeleton data and how that data is joined to an atlas. The
 * first tests read a 4.x and a 3.x document and compare the parsed fields, indices and scaled
 * lengths with the text. The binding tests pass the data on to BindAtlas, which fills in pages,
 * corners and texture coordinates in place, so reading has to come first. The last part is a table
 * of malformed documents that must give null and one error line naming the file and the reason.
 */
#include <gtest/gtest.h>

#include "skeleton/skeleton_json.h"
#include "tests/skeleton/skeleton_test_support.h"

namespace zk::skel {
namespace {

using testing::LogCapture;
using testing::MustRead;

// 4.x layout: skins as a list, "inherit", region attachment with every field.
constexpr const char* kSkeleton4 = R"({
  "skeleton": {"hash": "abc123", "spine": "4.1.17", "width": 300, "height": 600,
               "images": "./images/", "fps": 30},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "length": 50, "x": 1, "y": 2, "rotation": 30,
     "scaleX": 1.5, "scaleY": 0.5, "shearX": 4, "shearY": 5, "inherit": "noScale",
     "color": "ff0000ff"},
    {"name": "head", "parent": "body", "transform": "onlyTranslation"}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "torso", "color": "FF800040",
     "blend": "additive"},
    {"name": "head", "bone": "head"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"torso": {"x": 3, "y": 4, "rotation": 90, "width": 20, "height": 10,
                         "scaleX": 2, "scaleY": 3, "path": "images/torso", "color": "00FF00FF"}},
      "head": {"face": {"width": 8, "height": 8},
               "outline": {"type": "mesh", "uvs": [], "vertices": []}}
    }},
    {"name": "party", "attachments": {"head": {"face": {"width": 16, "height": 16}}}}
  ],
  "ik": [{"name": "leg", "bones": ["body"], "target": "head"}],
  "events": {"step": {}},
  "animations": {"still": {}, "walk": {"drawOrder": [{"time": 0}]}}
})";

TEST(SkeletonJsonTest, ReadsMetadataBonesSlotsAndRegions) {
  LogCapture log;
  const auto data = MustRead(kSkeleton4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->hash, "abc123");
  EXPECT_EQ(data->version, "4.1.17");
  EXPECT_FLOAT_EQ(data->width, 300);
  EXPECT_FLOAT_EQ(data->height, 600);
  EXPECT_EQ(data->images_path, "./images/");

  ASSERT_EQ(data->bones.size(), 3u);
  const BoneData& body = data->bones[1];
  // Parents are stored as indices into bones, so "root" becomes 0.
  EXPECT_EQ(body.parent, 0);
  EXPECT_FLOAT_EQ(body.length, 50);
  EXPECT_FLOAT_EQ(body.x, 1);
  EXPECT_FLOAT_EQ(body.y, 2);
  EXPECT_FLOAT_EQ(body.rotation, 30);
  EXPECT_FLOAT_EQ(body.scale_x, 1.5f);
  EXPECT_FLOAT_EQ(body.scale_y, 0.5f);
  EXPECT_FLOAT_EQ(body.shear_x, 4);
  EXPECT_FLOAT_EQ(body.shear_y, 5);
  EXPECT_EQ(body.inherit, Inherit::kNoScale);
  EXPECT_EQ(data->bones[2].inherit, Inherit::kOnlyTranslation);
  EXPECT_EQ(data->bones[0].inherit, Inherit::kNormal);

  ASSERT_EQ(data->slots.size(), 2u);
  const SlotData& slot = data->slots[0];
  EXPECT_EQ(slot.bone, 1);
  EXPECT_EQ(slot.attachment, "torso");
  EXPECT_EQ(slot.blend, BlendMode::kAdditive);
  // The colour string is read as red, green, blue, alpha. "FF800040" gives 255, 128, 0 and 64,
  // each divided by 255.
  EXPECT_FLOAT_EQ(slot.color.r, 1);
  EXPECT_NEAR(slot.color.g, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(slot.color.b, 0);
  EXPECT_NEAR(slot.color.a, 64 / 255.0f, 1e-6);
  // A slot without an attachment gets an empty name and is not an error.
  EXPECT_EQ(data->slots[1].attachment, "");

  ASSERT_EQ(data->skins.size(), 2u);
  EXPECT_EQ(data->skins[0].name, "default");
  // The mesh is skipped; the region attachments remain.
  EXPECT_EQ(data->skins[0].attachments.size(), 2u);
  // Skin entries are keyed by slot index and attachment name. The mapped value is an index into
  // data->attachments, the one list that holds the attachments themselves.
  const auto it = data->skins[0].attachments.find(std::pair<int, std::string>{0, "torso"});
  ASSERT_NE(it, data->skins[0].attachments.end());
  const RegionAttachment& torso = data->attachments[static_cast<size_t>(it->second)];
  EXPECT_EQ(torso.path, "images/torso");
  EXPECT_FLOAT_EQ(torso.x, 3);
  EXPECT_FLOAT_EQ(torso.y, 4);
  EXPECT_FLOAT_EQ(torso.rotation, 90);
  EXPECT_FLOAT_EQ(torso.width, 20);
  EXPECT_FLOAT_EQ(torso.height, 10);
  EXPECT_FLOAT_EQ(torso.scale_x, 2);
  EXPECT_FLOAT_EQ(torso.scale_y, 3);
  EXPECT_EQ(torso.color, (Color4F{0, 1, 0, 1}));

  ASSERT_EQ(data->animations.size(), 2u);
  // "walk" stays in the list although its only content, drawOrder, is skipped.
  EXPECT_NE(data->FindAnimation("walk"), nullptr);
  EXPECT_EQ(data->FindAnimation("Walk"), nullptr);

  // Everything skipped is named in one warning, and nothing is an error.
  EXPECT_TRUE(log.Errors().empty());
  const auto warnings = log.AtLeast(LogLevel::kWarning);
  ASSERT_EQ(warnings.size(), 1u);
  // The last entry is the file name, which has to appear in the same line as the skipped items.
  for (const char* skipped : {"mesh", "ik", "events", "drawOrder", "test.json"}) {
    EXPECT_NE(warnings[0].find(skipped), std::string::npos) << skipped << " in " << warnings[0];
  }
}

// In this layout skins is an object keyed by skin name, with the slots directly inside. The
// trailing argument 2 is the scale for lengths, so x 10 becomes 20, length 4 becomes 8 and y -2
// becomes -4.
TEST(SkeletonJsonTest, Reads3xSkinObjectAndScalesLengths) {
  const auto data = MustRead(R"({
    "skeleton": {"spine": "3.8.99"},
    "bones": [{"name": "root", "x": 10, "length": 4},
              {"name": "arm", "parent": "root", "y": -2}],
    "slots": [{"name": "arm", "bone": "arm", "attachment": "hand"}],
    "skins": {"default": {"arm": {"hand": {"name": "hand_region", "x": 1, "width": 6, "height": 2}}},
              "alt": {"arm": {"hand": {"width": 12, "height": 4}}}},
    "animations": {"wave": {"bones": {"arm": {"translate": [{"time": 0, "x": 5}, {"time": 1}]}}}}
  })",
                             2);
  ASSERT_NE(data, nullptr);
  EXPECT_FLOAT_EQ(data->bones[0].x, 20);
  EXPECT_FLOAT_EQ(data->bones[0].length, 8);
  EXPECT_FLOAT_EQ(data->bones[1].y, -4);
  ASSERT_EQ(data->skins.size(), 2u);
  EXPECT_EQ(data->skins[0].name, "default");
  const RegionAttachment& hand =
      data->attachments[static_cast<size_t>(data->skins[0].attachments.begin()->second)];
  // An attachment's "name" field replaces its key "hand" as the path used to find the atlas
  // region.
  EXPECT_EQ(hand.path, "hand_region");
  EXPECT_FLOAT_EQ(hand.x, 2);
  EXPECT_FLOAT_EQ(hand.width, 12);
  // Translation keys are lengths too.
  const BoneTimeline& tl = data->animations[0].bone_timelines[0];
  // Value 0 of key 0 is the x translation, 5 * 2 = 10.
  EXPECT_FLOAT_EQ(tl.keys.KeyValues(0)[0], 10);
  // The duration is the time of the last key. Times are not lengths, so the scale of 2 leaves it
  // at 1.
  EXPECT_FLOAT_EQ(data->animations[0].duration, 1);
}

TEST(SkeletonJsonTest, BindsRegionsFromTheAtlas) {
  const auto data = MustRead(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "a", "bone": "root", "attachment": "plain"},
              {"name": "b", "bone": "root", "attachment": "turned"}],
    "skins": [{"name": "default", "attachments": {
      "a": {"plain": {"width": 60, "height": 40}},
      "b": {"turned": {"width": 30, "height": 40}}}}]
  })");
  ASSERT_NE(data, nullptr);
  const auto atlas = ParseAtlas(
      "page.png\nsize: 100, 200\npma: true\n"
      "plain\n bounds: 10, 20, 30, 40\n offsets: 10, 0, 60, 40\n"
      "turned\n bounds: 10, 20, 30, 40\n rotate: 90\n",
      "t.atlas");
  ASSERT_TRUE(atlas);
  ASSERT_TRUE(BindAtlas(*data, *atlas, "art/", "test.json"));
  ASSERT_EQ(data->pages.size(), 1u);
  // The directory is put in front of the page name as given, so the caller supplies the trailing
  // slash.
  EXPECT_EQ(data->pages[0].image, "art/page.png");

  const RegionAttachment& plain = data->attachments[0];
  EXPECT_EQ(plain.page, 0);
  // The flag is set by "pma: true" on the page, not by anything in the skeleton JSON.
  EXPECT_TRUE(plain.premultiplied);
  // 10 px stripped on the left of a 60 px wide picture packed into 30 px.
  EXPECT_FLOAT_EQ(plain.corners[0].x, -20);
  // The 60 by 40 picture is centred, so its left edge is at -30. Skipping 10 stripped pixels gives
  // -20, and 30 packed pixels end at 10. Nothing is stripped vertically, so y runs from -20 to 20.
  EXPECT_FLOAT_EQ(plain.corners[0].y, -20);
  EXPECT_FLOAT_EQ(plain.corners[3].x, 10);
  EXPECT_FLOAT_EQ(plain.corners[3].y, 20);
  // Page y counts downwards, so the bottom edge has the larger v: u = 10 / 100 = 0.1 and v = (20 +
  // 40) / 200 = 0.3. The top-right corner is (10 + 30) / 100 = 0.4 and 20 / 200 = 0.1.
  EXPECT_FLOAT_EQ(plain.uvs[0].x, 0.1f);  // bottom-left
  EXPECT_FLOAT_EQ(plain.uvs[0].y, 0.3f);
  EXPECT_FLOAT_EQ(plain.uvs[3].x, 0.4f);  // top-right
  EXPECT_FLOAT_EQ(plain.uvs[3].y, 0.1f);

  // Turned regions cover 40 x 30 pixels of the page.
  const RegionAttachment& turned = data->attachments[1];
  // On the page u runs from 0.1 to (10 + 40) / 100 = 0.5 and v from 0.1 to (20 + 30) / 200 = 0.25.
  // Because of the turn, going from bottom-left to bottom-right in the picture changes v, and
  // going up changes u.
  const Vec2 expected[4] = {{0.1f, 0.1f}, {0.1f, 0.25f}, {0.5f, 0.1f}, {0.5f, 0.25f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(turned.uvs[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(turned.uvs[i].y, expected[i].y) << i;
  }
}

// An attachment with no fields reads without error, so the failure shows up only in BindAtlas. The
// slot does not name "ghost" as its attachment, yet the skin entry still needs a region.
TEST(SkeletonJsonTest, AttachmentWithoutRegionFailsTheBinding) {
  const auto data = MustRead(R"({"bones": [{"name": "root"}],
    "slots": [{"name": "a", "bone": "root"}],
    "skins": [{"name": "default", "attachments": {"a": {"ghost": {}}}}]})");
  ASSERT_NE(data, nullptr);
  const auto atlas = ParseAtlas("page.png\nother\n bounds: 0, 0, 1, 1\n", "t.atlas");
  ASSERT_TRUE(atlas);
  LogCapture log;
  EXPECT_FALSE(BindAtlas(*data, *atlas, "", "doll.json"));
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("doll.json"), std::string::npos);
  EXPECT_NE(errors[0].find("\"ghost\""), std::string::npos);
}

// The reason is a substring of the expected message. It is kept short so the rest of the wording
// can change.
struct BadJson {
  const char* name;
  const char* json;
  const char* reason;
};

class MalformedJsonTest : public ::testing::TestWithParam<BadJson> {};

// Reading stops at the first problem, so one broken document gives one error line and no partial
// data.
TEST_P(MalformedJsonTest, LogsOneLineAndGivesNoData) {
  LogCapture log;
  EXPECT_EQ(ReadSkeletonJson(GetParam().json, "broken.json"), nullptr);
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];
}

// Apart from the first two, the documents are valid JSON objects with a single defect. A bone name
// that is not a string counts as missing, and a "bones" value that is not a list counts as no
// bones. ParentDefinedLater fixes the order rule: a parent has to be listed before its children,
// so a bone's parent index is smaller than its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedJsonTest,
    ::testing::Values(
        BadJson{"NotJson", "{\"bones\": [", "not valid"},
        BadJson{"NotAnObject", "[1, 2]", "not valid"},
        BadJson{"NoBones", "{\"slots\": []}", "no bones"},
        BadJson{"BonesNotAList", "{\"bones\": 5}", "no bones"},
        BadJson{"BoneWithoutName", "{\"bones\": [{\"name\": 7}]}", "no name"},
        BadJson{"MissingParent",
                R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "nope"}]})",
                "parent \"nope\" not found"},
        BadJson{"ParentDefinedLater",
                R"({"bones": [{"name": "arm", "parent": "root"}, {"name": "root"}]})",
                "parent \"root\" not found"},
        BadJson{"DuplicateBone", R"({"bones": [{"name": "a"}, {"name": "a"}]})", "twice"},
        BadJson{"UnknownInherit", R"({"bones": [{"name": "a", "inherit": "sideways"}]})",
                "sideways"},
        BadJson{"SlotOnUnknownBone", R"({"bones": [{"name": "root"}],
                  "slots": [{"name": "s", "bone": "ghost"}]})",
                "bone \"ghost\" not found"},
        BadJson{"BadSlotColour", R"({"bones": [{"name": "root"}],
                  "slots": [{"name": "s", "bone": "root", "color": "12345"}]})",
                "bad colour"},
        BadJson{"SkinOnUnknownSlot", R"({"bones": [{"name": "root"}],
                  "skins": [{"name": "default", "attachments": {"ghost": {}}}]})",
                "slot \"ghost\" not found"},
        BadJson{"SkinsWrongType", R"({"bones": [{"name": "root"}], "skins": 3})", "skins"},
        BadJson{"AnimationOnUnknownBone", R"({"bones": [{"name": "root"}],
                  "animations": {"a": {"bones": {"ghost": {"rotate": []}}}}})",
                "bone \"ghost\" not found"},
        BadJson{"AnimationOnUnknownSlot", R"({"bones": [{"name": "root"}],
                  "animations": {"a": {"slots": {"ghost": {"attachment": []}}}}})",
                "slot \"ghost\" not found"},
        BadJson{"KeysOutOfOrder", R"({"bones": [{"name": "root"}],
                  "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
                "out of order"},
        BadJson{"KeysNotAList", R"({"bones": [{"name": "root"}],
                  "animations": {"a": {"bones": {"root": {"rotate": {"time": 1}}}}}})",
                "not a list"}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace zk::skel
