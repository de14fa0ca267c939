/*
 * Checks how a node's position, anchor, scale, rotation and skew combine into transforms. The
 * parameterised test maps one local point to the parent and back through the inverse for each
 * table row. The remaining tests cover nested conversion to world space, the bounding box, touch
 * conversion with flipped y, and the world transform that Visit caches. The visit test depends on
 * the order of its moves and visits, because each visit uses up the changes made before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "tests/core/test_support.h"

namespace zk {
namespace {

using testing::EngineTest;

// One row of the table: the node's settings, a point in its own space, and where that point must
// land in the parent's space. Rotation and skew are in degrees, and positive rotation turns
// clockwise.
struct TransformCase {
  const char* name;
  Vec2 position;
  Vec2 anchor;
  Size size;
  float scale_x, scale_y, rotation, skew_x;
  bool ignore_anchor;
  Vec2 local;
  Vec2 expected_parent;
};

// The leading :: picks GoogleTest's namespace, because plain `testing` is used above for the
// engine's own helpers.
class NodeTransformTest : public EngineTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, MapsLocalPointToParent) {
  const TransformCase& c = GetParam();
  Node* node = Node::Create();
  node->SetContentSize(c.size);
  node->SetAnchorPoint(c.anchor);
  node->SetPosition(c.position);
  node->SetScaleXY(c.scale_x, c.scale_y);
  node->SetRotation(c.rotation);
  node->SetSkewX(c.skew_x);
  // When set, the position places the node's lower-left corner instead of its anchor point, but
  // the anchor stays the pivot for scaling.
  node->SetIgnoreAnchorPointForPosition(c.ignore_anchor);
  Vec2 p = node->NodeToParentTransform().Apply(c.local);
  EXPECT_NEAR(p.x, c.expected_parent.x, 1e-3) << c.name;
  EXPECT_NEAR(p.y, c.expected_parent.y, 1e-3) << c.name;
  // The inverse brings the point back.
  Vec2 back = node->NodeToParentTransform().Inverse().Apply(p);
  // Going back needs an invertible transform, so a table row must not use a scale of zero.
  EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.name;
  EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.name;
}

// Worked rows: a centre anchor on a 20x10 node at (100, 50) puts the corner at (100 - 10, 50 - 5)
// = (90, 45). With the anchor ignored, the corner of a 100x100 layer is 50 from its pivot; scale
// 0.5 leaves 25, so it lands at 25. The far corner of the layer at x 10 lands at 10 + 50 + 25 =
// 85. A skew of 45 degrees adds y * tan(45) to x, so (0, 10) becomes (10, 10).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        TransformCase{"anchor centre",
                      {100, 50},
                      {0.5f, 0.5f},
                      {20, 10},
                      1,
                      1,
                      0,
                      0,
                      false,
                      {0, 0},
                      {90, 45}},
        TransformCase{"anchor centre far corner",
                      {100, 50},
                      {0.5f, 0.5f},
                      {20, 10},
                      1,
                      1,
                      0,
                      0,
                      false,
                      {20, 10},
                      {110, 55}},
        TransformCase{"rotation is clockwise",
                      {0, 0},
                      {0, 0},
                      {10, 10},
                      1,
                      1,
                      90,
                      0,
                      false,
                      {10, 0},
                      {0, -10}},
        TransformCase{"rotation about anchor",
                      {50, 50},
                      {0.5f, 0.5f},
                      {10, 10},
                      1,
                      1,
                      180,
                      0,
                      false,
                      {0, 0},
                      {55, 55}},
        TransformCase{"scale x and y", {5, 5}, {0, 0}, {4, 4}, 2, 3, 0, 0, false, {1, 1}, {7, 8}},
        TransformCase{"layer: position is the corner, scale pivots on the anchor",
                      {0, 0},
                      {0.5f, 0.5f},
                      {100, 100},
                      0.5f,
                      0.5f,
                      0,
                      0,
                      true,
                      {0, 0},
                      {25, 25}},
        TransformCase{"layer far corner",
                      {10, 0},
                      {0.5f, 0.5f},
                      {100, 100},
                      0.5f,
                      0.5f,
                      0,
                      0,
                      true,
                      {100, 100},
                      {85, 75}},
        TransformCase{"top-centre anchor scales towards the top",
                      {0, 0},
                      {0.5f, 1.0f},
                      {100, 100},
                      1,
                      0.5f,
                      0,
                      0,
                      true,
                      {50, 0},
                      {50, 50}},
        TransformCase{"skew x shears along x",
                      {0, 0},
                      {0, 0},
                      {10, 10},
                      1,
                      1,
                      0,
                      45,
                      false,
                      {0, 10},
                      {10, 10}}),
    [](const ::testing::TestParamInfo<TransformCase>& param) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "layer far
      // corner" becomes "layer_far_corner". Names must also stay unique after this replacement.
      std::string n = param.param.name;
      for (char& ch : n) {
        // The cast matters because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST_F(NodeTransformTest, NestedScaleAndWorldConversion) {
  Node* parent = Node::Create();
  parent->SetPosition({100, 0});
  parent->SetScale(2);
  Node* child = Node::Create();
  child->SetPosition({10, 5});
  parent->AddChild(child);
  Vec2 world = child->ConvertToWorldSpace({1, 1});
  // The child's offset gives (11, 6) in the parent, the parent's scale doubles it to (22, 12), and
  // its position adds 100 to x.
  EXPECT_NEAR(world.x, 122, 1e-4);
  EXPECT_NEAR(world.y, 12, 1e-4);
  Vec2 local = child->ConvertToNodeSpace(world);
  EXPECT_NEAR(local.x, 1, 1e-4);
  EXPECT_NEAR(local.y, 1, 1e-4);
}

TEST_F(NodeTransformTest, BoundingBoxOfRotatedNodeIsItsAxisAlignedHull) {
  Node* node = Node::Create();
  node->SetContentSize({10, 10});
  node->SetAnchorPoint({0.5f, 0.5f});
  node->SetPosition({50, 50});
  node->SetRotation(45);
  Rect box = node->GetBoundingBox();
  // Turned by 45 degrees, the square reaches half its diagonal, about 7.07, from its centre at
  // (50, 50), so the box is about 14.14 wide.
  const float half_diag = 5 * std::sqrt(2.0f);
  EXPECT_NEAR(box.MinX(), 50 - half_diag, 1e-3);
  EXPECT_NEAR(box.MaxY(), 50 + half_diag, 1e-3);
  EXPECT_NEAR(box.size.width, 2 * half_diag, 1e-3);
}

TEST_F(NodeTransformTest, TouchInViewCoordinatesConvertsWithFlippedY) {
  Director::Get().SetWinSize({200, 100});
  Node* node = Node::Create();
  node->SetPosition({20, 10});
  // View (30, 80) is 20 pixels above the bottom edge.
  Vec2 p = node->ConvertTouchToNodeSpace({30, 80});
  // Engine y is 100 - 80 = 20; subtracting the node's position (20, 10) from (30, 20) leaves (10,
  // 10).
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 10, 1e-4);
}

TEST_F(NodeTransformTest, VisitRecomputesOnlyChangedSubtrees) {
  Node* root = Node::Create();
  Node* child = Node::Create();
  root->AddChild(child);
  child->SetPosition({5, 0});
  NullRenderer r;
  // Passing false says nothing above the root has changed, so a recompute has to come from the
  // nodes' own record of changes.
  root->Visit(r, Affine::Identity(), false);
  EXPECT_NEAR(child->CachedWorldTransform().tx, 5, 1e-5);

  // Moving the parent moves the cached world transform of the child.
  root->SetPosition({100, 0});
  root->Visit(r, Affine::Identity(), false);
  EXPECT_NEAR(child->CachedWorldTransform().tx, 105, 1e-5);

  // A hidden child catches up once shown.
  child->SetVisible(false);
  root->SetPosition({200, 0});
  root->Visit(r, Affine::Identity(), false);
  child->SetVisible(true);
  root->Visit(r, Affine::Identity(), false);
  // The visit that saw the root move to 200 skipped the hidden child. The root is unchanged on the
  // next visit, so the child itself must still know that its cached transform is out of date.
  EXPECT_NEAR(child->CachedWorldTransform().tx, 205, 1e-5);
}

}  // namespace
}  // namespace zk
