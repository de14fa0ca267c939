// Hostile skeleton files: nesting deep enough to exhaust the stack of any
// recursive walk, and bone counts that make loading slow.
#include <gtest/gtest.h>

#include <string>

#include "skeleton/skeleton_json.h"
#include "skeleton_test_support.h"

namespace zk::skel {
namespace {

using testing::LogCapture;

// `depth` nested objects, innermost empty.
std::string Nested(size_t depth) {
  std::string s;
  // Each level adds five opening characters and one closing brace, which makes six.
  s.reserve(depth * 6);
  for (size_t i = 0; i < depth; ++i) s += "{\"a\":";
  // Nested(2) gives {"a":{"a":{}}}, that is, depth wrappers around one empty object. The limit
  // cases below depend on this count.
  s += "{}";
  s.append(depth, '}');
  return s;
}

// Builds a chain in which each bone's parent is the one before it. The outer object is left open,
// so callers can add more members and must append the closing brace. "b0" is written even for a
// count of 0.
std::string Bones(size_t count) {
  std::string s = R"({"bones": [{"name": "b0"})";
  for (size_t i = 1; i < count; ++i) {
    s += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) +
         "\"}";
  }
  return s + "]";
}

struct DeepCase {
  const char* name;
  // This is an owning string because the inputs are built at run time. A pointer into a temporary
  // would dangle by the time the test runs.
  std::string json;
};

class DeepJsonTest : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepJsonTest, IsRefusedWithOneLineNamingTheFile) {
  LogCapture log;
  EXPECT_EQ(ReadSkeletonJson(GetParam().json, "deep.json"), nullptr);
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("deep.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("nested deeper than"), std::string::npos) << errors[0];
}

// The arrays case closes 200001 brackets because one more is opened in front of the 200000. The
// last case puts the depth under a key the reader has no use for, so the check must cover the
// whole document. The outer object, 64 wrappers and the empty object make 66 levels.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeepJsonTest,
    ::testing::Values(
        // The metadata member and a skin's attachments are the members the
        // reader takes whole; a copy of either would recurse through it.
        DeepCase{"MetadataMember",
                 R"({"skeleton": )" + Nested(200000) + R"(, "bones": [{"name": "r"}]})"},
        DeepCase{"SkinAttachments", R"({"bones": [{"name": "r"}], "skins": [{"name": "default", )"
                                    R"("attachments": )" +
                                        Nested(200000) + "}]}"},
        DeepCase{"DeepArrays", "[" + std::string(200000, '[') + std::string(200001, ']')},
        DeepCase{"JustPastTheLimitInAnUnreadKey",
                 R"({"bones": [{"name": "r"}], "extra": )" + Nested(64) + "}"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(DeepJsonTest, NestingWithinTheLimitLoads) {
  LogCapture log;
  // The outer object, 62 wrappers and the empty object make 64 levels, which must still load.
  const auto data =
      ReadSkeletonJson(R"({"bones": [{"name": "r"}], "extra": )" + Nested(62) + "}", "ok.json");
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(log.Errors().empty());
}

TEST(BoneLimitTest, AcceptsTheLimitAndRefusesOneMore) {
  {
    // The inner scope ends this capture before the second one starts, so the two loads are logged
    // separately.
    LogCapture log;
    const auto data = ReadSkeletonJson(Bones(kMaxBones) + "}", "many.json");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->bones.size(), kMaxBones);
    // The last bone has index kMaxBones - 1, and in a chain its parent is one below that.
    EXPECT_EQ(data->bones.back().parent, static_cast<int>(kMaxBones) - 2);
  }
  LogCapture log;
  EXPECT_EQ(ReadSkeletonJson(Bones(kMaxBones + 1) + "}", "too_many.json"), nullptr);
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("too_many.json"), std::string::npos) << errors[0];
  // The message gives the count found. The literal also ties this test to a kMaxBones of 1024.
  EXPECT_NE(errors[0].find("1025 bones"), std::string::npos) << errors[0];
}

TEST(BoneLimitTest, LookupsByNameFindEveryBoneAndSlot) {
  std::string json = Bones(300) + R"(, "slots": [)";
  for (int i = 0; i < 300; ++i) {
    // Slot i sits on bone 299 - i. The two numbers are never equal, so mixing up slot and bone
    // indices cannot go unnoticed.
    json += (i ? ", " : "") + std::string(R"({"name": "s)") + std::to_string(i) +
            R"(", "bone": "b)" + std::to_string(299 - i) + "\"}";
  }
  json += R"(, {"name": "s0", "bone": "b5"}]})";  // a repeated slot name
  const auto data = ReadSkeletonJson(json, "lookups.json");
  ASSERT_NE(data, nullptr);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(data->FindBoneIndex("b" + std::to_string(i)), i);
    // For "s0" the lookup must return index 0 and not the repeated entry at index 300, so the
    // first slot of a name wins.
    const int slot = data->FindSlotIndex("s" + std::to_string(i));
    ASSERT_EQ(slot, i);
    EXPECT_EQ(data->slots[static_cast<size_t>(slot)].bone, 299 - i);
  }
  // Names that are not there give -1, and so does an empty name.
  EXPECT_EQ(data->FindBoneIndex("b300"), -1);
  EXPECT_EQ(data->FindSlotIndex(""), -1);
  // The repeated slot is kept in the list, unlike a repeated bone name, which is refused.
  EXPECT_EQ(data->slots.size(), 301u);
}

}  // namespace
}  // namespace zk::skel
