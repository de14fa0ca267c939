/*
 * These tests load small skeletons from JSON, run the world update and compare the resulting bone
 * matrices with hand-worked numbers. In a bone's matrix the X axis is the column (a, c) and the Y
 * axis is (b, d), so a child's point (x, y) lands at a*x + b*y and c*x + d*y plus the parent's
 * world position. World values are results of UpdateWorldTransform: after a local value is changed
 * they are stale until the next call. The last test covers the setup pose, attachments and skins,
 * and needs no world update.
 */
#include <gtest/gtest.h>

#include <string>

#include "skeleton/skeleton.h"
#include "tests/skeleton/skeleton_test_support.h"

namespace zk::skel {
namespace {

using testing::MustRead;

// The tolerance is absolute because the expected zeros may come out of float trigonometry as tiny
// residues.
constexpr float kEps = 1e-4f;

// The order is a, b, c, d, that is row by row, not axis by axis.
void ExpectMatrix(const Bone& bone, float a, float b, float c, float d) {
  EXPECT_NEAR(bone.a, a, kEps);
  EXPECT_NEAR(bone.b, b, kEps);
  EXPECT_NEAR(bone.c, c, kEps);
  EXPECT_NEAR(bone.d, d, kEps);
}

TEST(WorldTransformTest, ChainOfRotatedScaledAndTranslatedBones) {
  // root turned 90° and stretched 2x along its own X: its X axis points up
  // with length 2, its Y axis points left with length 1.
  const auto data = MustRead(R"({"bones": [
    {"name": "root", "x": 10, "y": 20, "rotation": 90, "scaleX": 2},
    {"name": "arm", "parent": "root", "x": 5},
    {"name": "hand", "parent": "arm", "y": 3, "rotation": -90, "scaleY": 0.5}
  ]})");
  // MustRead records a null result only as a non-fatal failure, so the test has to stop here
  // itself.
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  skeleton.UpdateWorldTransform();
  const Bone& root = *skeleton.FindBone("root");
  const Bone& arm = *skeleton.FindBone("arm");
  const Bone& hand = *skeleton.FindBone("hand");
  ExpectMatrix(root, 0, -1, 2, 0);
  // The arm's offset (5, 0) runs along the root's X axis (0, 2), so it lands at (10, 20) + 5 * (0,
  // 2) = (10, 30).
  EXPECT_NEAR(arm.world_x, 10, kEps);
  EXPECT_NEAR(arm.world_y, 30, kEps);
  ExpectMatrix(arm, 0, -1, 2, 0);
  // Three steps along the arm's Y axis (-1, 0) take the hand from (10, 30) to (7, 30).
  EXPECT_NEAR(hand.world_x, 7, kEps);
  EXPECT_NEAR(hand.world_y, 30, kEps);
  // hand local: X axis (0,-1), Y axis (0.5, 0) -> parent maps them to (1, 0) and (0, 1).
  ExpectMatrix(hand, 1, 0, 0, 1);
  EXPECT_NEAR(hand.WorldRotationX(), 0, kEps);
  const Vec2 tip = hand.LocalToWorld({4, 2});
  EXPECT_NEAR(tip.x, 11, kEps);
  EXPECT_NEAR(tip.y, 32, kEps);

  // A changed local pose shows only after the next world update.
  skeleton.FindBone("arm")->x = 0;
  EXPECT_NEAR(hand.world_x, 7, kEps);
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(hand.world_x, 7, kEps);
  // With its offset gone the arm sits on the root at (10, 20), and the hand follows to (7, 20).
  EXPECT_NEAR(hand.world_y, 20, kEps);
}

TEST(WorldTransformTest, ShearTiltsTheAxes) {
  const auto data = MustRead(R"({"bones": [{"name": "root", "shearY": -45}]})");
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  skeleton.UpdateWorldTransform();
  // The Y axis starts at 90° and the shear turns it to 45°, giving (cos 45°, sin 45°) = (h, h);
  // the X axis stays (1, 0).
  const float h = std::sqrt(0.5f);
  ExpectMatrix(*skeleton.FindBone("root"), 1, h, 0, h);
}

struct InheritCase {
  const char* mode;
  float parent_scale_y;
  float a, b, c, d;  // expected child matrix
};

class InheritModeTest : public ::testing::TestWithParam<InheritCase> {};

TEST_P(InheritModeTest, ChildTakesThePartsOfItsParentItInherits) {
  const InheritCase& p = GetParam();
  // Parent: turned 90° with scale 2 x |parent_scale_y|; child: identity local pose at x = 1.
  const std::string json = R"({"bones": [
    {"name": "root", "rotation": 90, "scaleX": 2, "scaleY": )" +
                           std::to_string(p.parent_scale_y) + R"(},
    {"name": "child", "parent": "root", "x": 1, "inherit": ")" +
                           p.mode + R"("}]})";
  const auto data = MustRead(json);
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  skeleton.UpdateWorldTransform();
  const Bone& child = *skeleton.FindBone("child");
  // Position always follows the full parent transform.
  EXPECT_NEAR(child.world_x, 0, kEps);
  // One unit along the parent's X axis (0, 2) gives (0, 2), whatever the mode.
  EXPECT_NEAR(child.world_y, 2, kEps);
  ExpectMatrix(child, p.a, p.b, p.c, p.d);
}

// The parent's matrix is (0, -3, 2, 0) for scale 3 and (0, 3, 2, 0) for -3. "noScale" shortens
// both axes to length 1 but keeps the mirroring, hence b = 1 in the reflected case, while
// "noScaleOrReflection" turns it back to -1.
INSTANTIATE_TEST_SUITE_P(Modes, InheritModeTest,
                         ::testing::Values(InheritCase{"normal", 3, 0, -3, 2, 0},
                                           InheritCase{"onlyTranslation", 3, 1, 0, 0, 1},
                                           InheritCase{"noRotationOrReflection", 3, 2, 0, 0, 3},
                                           InheritCase{"noRotationOrReflection", -3, 2, 0, 0, 3},
                                           InheritCase{"noScale", 3, 0, -1, 1, 0},
                                           InheritCase{"noScale", -3, 0, 1, 1, 0},
                                           InheritCase{"noScaleOrReflection", -3, 0, -1, 1, 0}),
                         [](const auto& tc) {
                           return std::string(tc.param.mode) +
                                  (tc.param.parent_scale_y < 0 ? "Reflected" : "");
                         });

TEST(WorldTransformTest, SetupPoseRestoresLocalValuesAndAttachments) {
  const auto data = MustRead(R"({"bones": [{"name": "root", "rotation": 15}],
    "slots": [{"name": "s", "bone": "root", "attachment": "a", "color": "80808080"}],
    "skins": [{"name": "default", "attachments": {"s": {"a": {}, "b": {}}}},
              {"name": "other", "attachments": {"s": {"a": {"width": 99}}}}]})");
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  Bone& root = *skeleton.FindBone("root");
  Slot& slot = *skeleton.FindSlot("s");
  ASSERT_NE(slot.attachment, nullptr);
  EXPECT_EQ(slot.attachment->name, "a");
  root.rotation = 70;
  slot.color = {};
  ASSERT_TRUE(skeleton.SetAttachment("s", "b"));
  // A failed lookup must leave the current attachment "b" in place.
  EXPECT_FALSE(skeleton.SetAttachment("s", "missing"));
  EXPECT_EQ(slot.attachment->name, "b");
  skeleton.SetToSetupPose();
  EXPECT_FLOAT_EQ(root.rotation, 15);
  EXPECT_NEAR(slot.color.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(slot.attachment->name, "a");
  // A skin's own attachment wins; the default skin fills the rest.
  ASSERT_TRUE(skeleton.SetSkin("other"));
  EXPECT_FLOAT_EQ(skeleton.GetAttachment(0, "a")->width, 99);
  EXPECT_NE(skeleton.GetAttachment(0, "b"), nullptr);
  EXPECT_FALSE(skeleton.SetSkin("none"));
  EXPECT_EQ(skeleton.FindBone("ROOT"), nullptr);
}

}  // namespace
}  // namespace zk::skel
