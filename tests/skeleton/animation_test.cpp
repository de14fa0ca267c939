/*
 * Checks how skeleton animations pose bones and slots over time. Most tests read a small JSON
 * skeleton with MustRead, build a Skeleton on that data and pose it in one of two ways:
 * ApplyAnimation at a given time, or an AnimationState that gets SetAnimation, then Update to move
 * time on, then Apply to write the pose. The first half compares poses with numbers worked out by
 * hand. The second half covers the shortcuts used in playback, namely prepared Bezier pieces, key
 * cursors kept between samples and grouped bone timelines, and requires them to agree with
 * solving, searching or sampling from scratch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "skeleton/animation_state.h"
#include "skeleton/timeline.h"
#include "tests/skeleton/skeleton_test_support.h"

namespace zk::skel {
namespace {

using testing::LogCapture;
using testing::MustRead;

// Wide enough to absorb the control times below, which are thirds written to six digits, and far
// smaller than the gaps between the expected values.
constexpr float kTimelineEps = 1e-3f;

// Setup pose: rotation 10, x 5, scale 2 x 1. "moves" keys all three.
constexpr const char* kMoves = R"({"skeleton": {"spine": "4.1.0"},
  "bones": [{"name": "root"}, {"name": "b", "parent": "root", "rotation": 10, "x": 5, "scaleX": 2}],
  "animations": {"moves": {"bones": {"b": {
    "rotate": [{"value": 0}, {"time": 1, "value": 90, "curve": "stepped"}, {"time": 2, "value": 0}],
    "translate": [{"time": 0}, {"time": 1, "x": 10, "y": -4}],
    "scale": [{"time": 0}, {"time": 1, "x": 3, "y": 0.5}]
  }}}}})";

// The expected values are the bone's resulting local pose with the setup pose already combined in,
// not the raw key values.
struct PoseCase {
  float time;
  float rotation, x, y, scale_x, scale_y;
};

class TimelineSamplingTest : public ::testing::TestWithParam<PoseCase> {};

// At 0.25 s the rotate keys give 22.5, so 10 + 22.5 = 32.5. Translate gives (2.5, -1), so x is
// 7.5. Scale gives (1.5, 0.875), and 2 * 1.5 = 3. A key that leaves out a channel counts as 0 for
// translate and 1 for scale.
TEST_P(TimelineSamplingTest, KeysCombineWithTheSetupPose) {
  const auto data = MustRead(kMoves);
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  ApplyAnimation(*data->FindAnimation("moves"), skeleton, GetParam().time);
  const Bone& b = *skeleton.FindBone("b");
  EXPECT_NEAR(b.rotation, GetParam().rotation, kTimelineEps);
  EXPECT_NEAR(b.x, GetParam().x, kTimelineEps);
  EXPECT_NEAR(b.y, GetParam().y, kTimelineEps);
  EXPECT_NEAR(b.scale_x, GetParam().scale_x, kTimelineEps);
  EXPECT_NEAR(b.scale_y, GetParam().scale_y, kTimelineEps);
}

// Rotation adds to 10, translation adds to (5, 0), scale multiplies (2, 1);
// after its last key a timeline holds the last value.
INSTANTIATE_TEST_SUITE_P(
    Times, TimelineSamplingTest,
    ::testing::Values(PoseCase{0, 10, 5, 0, 2, 1}, PoseCase{0.25f, 32.5f, 7.5f, -1, 3, 0.875f},
                      PoseCase{1, 100, 15, -4, 6, 0.5f}, PoseCase{1.5f, 100, 15, -4, 6, 0.5f},
                      PoseCase{1.999f, 100, 15, -4, 6, 0.5f}, PoseCase{2, 10, 15, -4, 6, 0.5f},
                      PoseCase{7, 10, 15, -4, 6, 0.5f}),
    [](const auto& tc) {
      // Milliseconds keep the point out of the name, since gtest takes only letters, digits and
      // underscores there: 0.25 becomes At250ms. The names must also stay unique within the suite.
      return "At" + std::to_string(static_cast<int>(tc.param.time * 1000)) + "ms";
    });

// One rotate timeline on a bone whose setup rotation is 0, so the expected rotation is the sampled
// value itself.
struct BezierCase {
  const char* name;
  // Decides how the curve fields are read. The 4.x cases give control points as absolute times and
  // values, while the 3.x cases give them as fractions of the span between the two keys.
  const char* version;
  const char* keys;  // rotate keys
  float time;
  float rotation;
};

class BezierCurveTest : public ::testing::TestWithParam<BezierCase> {};

TEST_P(BezierCurveTest, SamplesTheCurveBetweenKeys) {
  // The version and the keys are spliced in as raw JSON text, so a case can hold any key layout,
  // including a malformed one.
  const std::string json = std::string(R"({"skeleton": {"spine": ")") + GetParam().version +
                           R"("}, "bones": [{"name": "b"}],
    "animations": {"a": {"bones": {"b": {"rotate": )" +
                           GetParam().keys + "}}}}}";
  const auto data = MustRead(json);
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  // The skeleton is new and still in its setup pose, which is why a time before the first key is
  // expected to leave the rotation at 0.
  ApplyAnimation(data->animations[0], skeleton, GetParam().time);
  EXPECT_NEAR(skeleton.FindBone("b")->rotation, GetParam().rotation, kTimelineEps);
}

// With control times at thirds the curve runs linearly in time, so
// value(s) = 3(1-s)s²·cy2 + 3(1-s)²s·cy1 + s³·v1 can be checked by hand; the
// ease-in-out case needs the time solved: s = 1/4 is reached at t = 0.296875.
INSTANTIATE_TEST_SUITE_P(
    Curves, BezierCurveTest,
    ::testing::Values(
        BezierCase{
            "Absolute4x", "4.1.0",
            R"([{"value": 0, "curve": [0.333333, 0, 0.666667, 0]}, {"time": 1, "value": 90}])",
            0.5f, 11.25f},
        BezierCase{
            "Absolute4xQuarter", "4.1.0",
            R"([{"value": 0, "curve": [0.333333, 0, 0.666667, 0]}, {"time": 1, "value": 90}])",
            0.25f, 1.40625f},
        BezierCase{"EaseInOut4x", "4.0.1",
                   R"([{"value": 0, "curve": [0.5, 0, 0.5, 90]}, {"time": 1, "value": 90}])",
                   0.296875f, 14.0625f},
        BezierCase{"Shifted4x", "4.1.0",
                   R"([{"time": 1, "value": 10, "curve": [1.666667, 10, 2.333333, 10]},
                       {"time": 3, "value": 50}])",
                   2, 15},
        BezierCase{"Normalised3x", "3.7.94",
                   R"([{"time": 1, "angle": 10, "curve": [0.333333, 0, 0.666667, 0]},
                       {"time": 3, "angle": 50}])",
                   2, 15},
        BezierCase{"Split38", "3.8.95",
                   R"([{"time": 1, "angle": 10, "curve": 0.333333, "c3": 0.666667, "c4": 0},
                       {"time": 3, "angle": 50}])",
                   2, 15},
        BezierCase{"MalformedStaysLinear", "4.1.0",
                   R"([{"value": 0, "curve": [0.5, "x"]}, {"time": 1, "value": 90}])", 0.5f, 45},
        BezierCase{"BeforeFirstKeyKeepsSetup", "4.1.0",
                   R"([{"time": 1, "value": 40}, {"time": 2, "value": 90}])", 0.5f, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The slide goes from x 0 to x 100 in two seconds, so x is 50 times the position within the
// animation.
struct LoopCase {
  bool loop;
  float elapsed;
  float x;
};

class LoopingTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopingTest, TrackTimeWrapsOrHolds) {
  const auto data = MustRead(R"({"bones": [{"name": "b"}],
    "animations": {"slide": {"bones": {"b": {"translate": [{"x": 0}, {"time": 2, "x": 100}]}}}}})");
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  AnimationState state(data);
  // Without this check a misspelt name would leave the track empty, and the failure would show up
  // only as a wrong x below.
  ASSERT_NE(state.SetAnimation(0, "slide", GetParam().loop), nullptr);
  // Several small steps, as frames deliver them.
  for (float t = 0; t < GetParam().elapsed - 1e-4f; t += 0.25f) state.Update(0.25f);
  // Update moves only the track time; the skeleton is first touched here, so one Apply after many
  // updates shows where the time ended up.
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.FindBone("b")->x, GetParam().x, kTimelineEps);
}

// Looping for 9.75 s leaves 1.75 s after four full rounds, which gives 87.5. A looping track at
// exactly 2 s is back at 0, while one that plays once holds 100 past its end.
INSTANTIATE_TEST_SUITE_P(Times, LoopingTest,
                         ::testing::Values(LoopCase{true, 0.5f, 25}, LoopCase{true, 2, 0},
                                           LoopCase{true, 2.5f, 25}, LoopCase{true, 9.75f, 87.5f},
                                           LoopCase{false, 2.5f, 100}, LoopCase{false, 1, 50}),
                         [](const auto& tc) {
                           return std::string(tc.param.loop ? "Loop" : "Once") + "After" +
                                  std::to_string(static_cast<int>(tc.param.elapsed * 1000)) + "ms";
                         });

// In "blink" a key with a null name empties the slot. The "fade" animation drives colour and alpha
// through separate timelines, so that each can be shown to leave the other's channels alone.
constexpr const char* kEyes = R"({"skeleton": {"spine": "4.1.0"},
  "bones": [{"name": "root"}],
  "slots": [{"name": "eye", "bone": "root", "attachment": "open"}],
  "skins": [{"name": "default", "attachments": {"eye": {"open": {}, "closed": {}}}}],
  "animations": {"blink": {"slots": {"eye": {
    "attachment": [{"time": 0.5, "name": "closed"}, {"time": 1, "name": null}],
    "rgba": [{"color": "FFFFFFFF"}, {"time": 1, "color": "00204080"}]
  }}},
  "fade": {"slots": {"eye": {"alpha": [{"value": 1}, {"time": 1, "value": 0}],
                             "rgb": [{"color": "FF0000"}]}}}}})";

TEST(SlotTimelineTest, AttachmentKeysSwitchAndClear) {
  const auto data = MustRead(kEyes);
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  const Animation& blink = *data->FindAnimation("blink");
  // A reference into the skeleton, so each check below reads the slot as the latest pose left it.
  const Slot& eye = *skeleton.FindSlot("eye");
  const struct {
    float time;
    const char* attachment;
  } cases[] = {{0.25f, "open"}, {0.5f, "closed"}, {0.9f, "closed"}, {1.2f, nullptr}};
  for (const auto& c : cases) {
    // Before its first key at 0.5 the attachment timeline leaves the slot as it is. Starting each
    // case from the setup pose makes "open" at 0.25 come from there and not from an earlier case.
    skeleton.SetSlotsToSetupPose();
    ApplyAnimation(blink, skeleton, c.time);
    // Null stands for a cleared slot and is tested on its own, because the other branch reads the
    // attachment's name.
    if (c.attachment == nullptr) {
      EXPECT_EQ(eye.attachment, nullptr) << c.time;
    } else {
      ASSERT_NE(eye.attachment, nullptr) << c.time;
      EXPECT_EQ(eye.attachment->name, c.attachment) << c.time;
    }
  }
}

// Halfway through "blink" each channel is the mean of its two keys. Green runs from 1 to 0x20 /
// 255, about 0.125, and so reads about 0.563.
TEST(SlotTimelineTest, ColourKeysInterpolatePerChannel) {
  const auto data = MustRead(kEyes);
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  const Slot& eye = *skeleton.FindSlot("eye");
  ApplyAnimation(*data->FindAnimation("blink"), skeleton, 0.5f);
  EXPECT_NEAR(eye.color.r, 0.5f, kTimelineEps);
  EXPECT_NEAR(eye.color.g, (1 + 0x20 / 255.0f) / 2, kTimelineEps);
  EXPECT_NEAR(eye.color.b, (1 + 0x40 / 255.0f) / 2, kTimelineEps);
  EXPECT_NEAR(eye.color.a, (1 + 0x80 / 255.0f) / 2, kTimelineEps);
  // rgb keeps the alpha, alpha keeps the colour.
  skeleton.SetSlotsToSetupPose();
  // Alpha falls from 1 to 0 in one second, leaving 0.25 at 0.75 s. The single rgb key holds its
  // red from time 0 onwards.
  ApplyAnimation(*data->FindAnimation("fade"), skeleton, 0.75f);
  EXPECT_NEAR(eye.color.r, 1, kTimelineEps);
  EXPECT_NEAR(eye.color.g, 0, kTimelineEps);
  EXPECT_NEAR(eye.color.a, 0.25f, kTimelineEps);
}

// Bone "a" is keyed only by track 0 and bone "b" by both tracks, so "a" shows that the lower track
// still plays and "b" that the higher one wins.
TEST(AnimationStateTest, HigherTracksOverrideAndUnknownNamesAreLogged) {
  const auto data = MustRead(R"({"bones": [{"name": "a"}, {"name": "b"}],
    "animations": {
      "base": {"bones": {"a": {"rotate": [{"value": 10}]}, "b": {"rotate": [{"value": 20}]}}},
      "over": {"bones": {"b": {"rotate": [{"value": 30}]}}}}})");
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  AnimationState state(data);
  ASSERT_NE(state.SetAnimation(0, "base", true), nullptr);
  // Track 1 is skipped on purpose of the case: a gap between used tracks must be allowed.
  ASSERT_NE(state.SetAnimation(2, "over", true), nullptr);
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.FindBone("a")->rotation, 10);
  EXPECT_FLOAT_EQ(skeleton.FindBone("b")->rotation, 30);
  // Clearing a track returns its bones to the setup pose on the next apply.
  state.ClearTrack(0);
  // Only "a" can show this, since "b" is still driven by track 2.
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.FindBone("a")->rotation, 0);
  EXPECT_EQ(state.GetCurrent(0), nullptr);

  // Started only now, so that the count of one error below covers just the failed lookup.
  LogCapture log;
  // Names are matched by case: "Over" is not "over", so nothing is set and null is returned.
  EXPECT_EQ(state.SetAnimation(2, "Over", true), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Over"), std::string::npos);
  // The track keeps what it played.
  ASSERT_NE(state.GetCurrent(2), nullptr);
  EXPECT_EQ(state.GetCurrent(2)->animation->name, "over");
}

}  // namespace
}  // namespace zk::skel

namespace zk::skel {
namespace {

// Prepared Bezier curves are read from cubic pieces; everywhere along the
// curve they give what solving the curve gives, and a curve the pieces
// cannot follow (one that starts vertically) is still solved exactly.
TEST(PreparedBezierTest, PiecesFollowTheSolvedCurveEverywhere) {
  // Two keys at (t0, v0) and (t1, v1) with the control points between them, in absolute times and
  // values. In the vertical start the first control time equals t0, so the value climbs infinitely
  // fast at the first instant, which a cubic in time cannot follow.
  struct Case {
    const char* name;
    float t0, v0, t1, v1;
    Curve::Bezier b;
  } cases[] = {
      {"ease in out", 0, 0, 1, 90, {0.5f, 0, 0.5f, 90}},
      {"overshoot", 1, 10, 3, 50, {1.2f, 80, 2.9f, -20}},
      {"vertical start", 0, 0, 2, 20, {0, 20, 1, 20}},
      {"fast then still", 0, -5, 0.25f, 5, {0.01f, 5, 0.02f, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurveTimeline timeline;
    timeline.AddKey(c.t0, &c.v0);
    timeline.AddKey(c.t1, &c.v1);
    // A key's curve shapes the span from that key to the next, so only key 0 needs one here.
    timeline.CurveAt(0).kind = CurveKind::kBezier;
    timeline.CurveAt(0).bezier[0] = c.b;
    // Must come after the keys and curves are set, because the pieces are worked out from them.
    timeline.PrepareCurves();
    // Within the pieces' tolerance of the curve's largest value, at far more
    // times than the preparation checks.
    const float tolerance =
        Curve::kPieceTolerance *
        std::max({1.0f, std::fabs(c.v0), std::fabs(c.v1), std::fabs(c.b.cy1), std::fabs(c.b.cy2)});
    // Runs to 400 inclusive, so both end keys are sampled as well as the times between them.
    for (int i = 0; i <= 400; ++i) {
      const float time = c.t0 + (c.t1 - c.t0) * static_cast<float>(i) / 400;
      float sampled = 0;
      ASSERT_TRUE(timeline.Sample(time, &sampled));
      // For the overshoot case the largest magnitude is the control value 80, so the allowed
      // difference is 80 times kPieceTolerance. The floor of 1 keeps small-valued curves from
      // getting a tolerance near zero.
      EXPECT_NEAR(sampled, SampleBezier(c.t0, c.v0, c.b, c.t1, c.v1, time), tolerance) << time;
    }
  }
}

}  // namespace
}  // namespace zk::skel

namespace zk::skel {
namespace {

// The key search started from the last key found gives what a binary search
// from scratch gives, whichever way time moves and wherever the cursor was.
TEST(KeyCursorTest, FindsWhatASearchFromScratchFinds) {
  struct Case {
    const char* name;
    std::vector<float> times;
    std::vector<float> visits;  // in order, with one cursor throughout
  } cases[] = {
      {"a single key", {0.5f}, {0.5f, 0.7f, 9, 0.5f}},
      {"forward in small steps", {0, 1, 2}, {0, 0.4f, 0.8f, 1.2f, 1.6f, 2, 2.4f}},
      {"exactly on each key", {0, 1, 2, 3}, {0, 1, 2, 3, 2, 1, 0}},
      {"a loop wrapping", {0, 0.5f, 1, 1.5f, 2}, {1.9f, 2, 0, 0.1f, 1.99f, 0.01f}},
      {"seeking backwards", {0, 1, 2, 3, 4}, {3.5f, 0.5f, 2.5f, 1.5f, 0}},
      {"jumping several keys ahead", {0, 1, 2, 3, 4, 5}, {0.5f, 4.5f, 5, 5.5f}},
      {"keys on the same time", {0, 1, 1, 1, 2}, {0.5f, 1, 1.5f, 1, 0.99f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Shared by the whole visit list of a case, so each search starts from where the previous one
    // stopped.
    uint32_t cursor = 0;
    for (float time : c.visits) {
      // The last key not later than the time. With times 0, 1, 1, 1, 2 a visit at 1 gives index 3,
      // the last of the equal keys. No visit lies before the first key, where the subtraction
      // would wrap around.
      const size_t expected =
          static_cast<size_t>(std::upper_bound(c.times.begin(), c.times.end(), time) -
                              c.times.begin()) -
          1;
      EXPECT_EQ(KeyAtOrBefore(c.times.data(), c.times.size(), time, cursor), expected) << time;
      // The cursor must end on the key that was returned, since the next search begins there.
      EXPECT_EQ(cursor, expected) << time;
    }
  }
  // A cursor left past the end (another animation's) starts over.
  const float times[] = {0, 1, 2};
  // Index 7 lies outside the three keys, so it must not be used to read a time; 1.5 falls after
  // the key at 1, giving index 1.
  uint32_t stale = 7;
  EXPECT_EQ(KeyAtOrBefore(times, 3, 1.5f, stale), 1u);
}

// Played on a track (cursors kept between frames) an animation poses the
// skeleton exactly as posing it afresh at the same time does: through a
// loop's wrap and after starting it again from the beginning.
TEST(KeyCursorTest, TrackPosesMatchFreshPosesFrameByFrame) {
  const auto data = MustRead(R"({"skeleton": {"spine": "4.1.0"},
    "bones": [{"name": "root"}, {"name": "b", "parent": "root", "rotation": 10, "x": 5}],
    "slots": [{"name": "eye", "bone": "b", "attachment": "open"}],
    "skins": [{"name": "default", "attachments": {"eye": {"open": {}, "closed": {}}}}],
    "animations": {"walk": {
      "bones": {"b": {
        "rotate": [{"value": 0, "curve": [0.2, 0, 0.3, 40]}, {"time": 0.5, "value": 40},
                   {"time": 1, "value": 0, "curve": "stepped"}, {"time": 1.5, "value": 20}],
        "translate": [{"x": 0}, {"time": 0.25, "x": 3}, {"time": 0.75, "x": -3}, {"time": 1.5}]}},
      "slots": {"eye": {
        "attachment": [{"time": 0.3, "name": "closed"}, {"time": 0.6, "name": "open"}],
        "alpha": [{"value": 1}, {"time": 1.5, "value": 0}]}}}}})");
  ASSERT_NE(data, nullptr);
  const Animation& walk = *data->FindAnimation("walk");
  Skeleton played(data), fresh(data);
  AnimationState state(data);
  ASSERT_NE(state.SetAnimation(0, "walk", true), nullptr);
  for (int frame = 0; frame < 300; ++frame) {
    SCOPED_TRACE(frame);
    // The track has wrapped several times by now, so its cursors may stand on late keys when time
    // jumps back to 0.
    if (frame == 200) {  // back to the start
      ASSERT_NE(state.SetAnimation(0, "walk", true), nullptr);
    }
    // Uneven steps make frames land at varying places around the keys. The 0.1 s steps are long
    // enough to show a skipped stretch, the others are ordinary 60 Hz frames.
    state.Update(frame % 7 == 0 ? 0.1f : 1.0f / 60);
    // The attachment timeline writes nothing before its key at 0.3 s, so without this reset the
    // played slot would carry the last frame's attachment there while the fresh one starts from
    // setup.
    played.SetSlotsToSetupPose();
    state.Apply(played);
    fresh.SetToSetupPose();
    // Uses the track's own position within the loop, so both skeletons are posed at the identical
    // time and only the way of finding the keys differs.
    ApplyAnimation(walk, fresh, state.GetCurrent(0)->AnimationTime());
    const Bone& a = *played.FindBone("b");
    const Bone& b = *fresh.FindBone("b");
    // Exact equality, not a tolerance: a kept cursor may save searching but must not change the
    // arithmetic. ASSERT stops at the first frame that differs instead of repeating the failure
    // for the rest.
    ASSERT_EQ(a.rotation, b.rotation);
    ASSERT_EQ(a.x, b.x);
    ASSERT_EQ(played.FindSlot("eye")->color.a, fresh.FindSlot("eye")->color.a);
    // Both skeletons share one data object, so the same attachment compares equal by address.
    ASSERT_EQ(played.FindSlot("eye")->attachment, fresh.FindSlot("eye")->attachment);
  }
}

}  // namespace
}  // namespace zk::skel

namespace zk::skel {
namespace {

// A timeline sampled with one cursor kept throughout gives exactly what
// sampling afresh gives, on every kind of curve, whichever way time moves:
// on keys, between them, before the first, after the last, back and forth.
TEST(KeyCursorTest, SamplingFromTheCursorMatchesSamplingAfresh) {
  struct Key {
    float time, value;
    CurveKind kind;
    Curve::Bezier bezier;
  };
  struct Case {
    const char* name;
    std::vector<Key> keys;
  } cases[] = {
      {"a single key", {{0.5f, 3, CurveKind::kLinear, {}}}},
      {"linear",
       {{0, 0, CurveKind::kLinear, {}},
        {1, 10, CurveKind::kLinear, {}},
        {2, -4, CurveKind::kLinear, {}}}},
      {"stepped",
       {{0, 1, CurveKind::kStepped, {}},
        {1, 5, CurveKind::kStepped, {}},
        {2, 9, CurveKind::kLinear, {}}}},
      {"prepared Bezier",
       {{0, 0, CurveKind::kBezier, {0.5f, 0, 0.5f, 90}}, {1, 90, CurveKind::kLinear, {}}}},
      {"Bezier solved every time",
       {{0, 0, CurveKind::kBezier, {0, 20, 1, 20}}, {2, 20, CurveKind::kLinear, {}}}},
      {"keys on the same time",
       {{0, 0, CurveKind::kLinear, {}},
        {1, 4, CurveKind::kLinear, {}},
        {1, 8, CurveKind::kLinear, {}},
        {2, 0, CurveKind::kLinear, {}}}},
  };
  // Times jump both ways, repeat, land on keys and fall outside the keyed range, so the cursor is
  // tried ahead of, behind and on the right key.
  const float visits[] = {-1,    0,     0.25f, 0.5f,  0.75f, 1,    1.5f, 2, 2.5f,    0.1f,
                          1.99f, 0.99f, 1,     1.01f, -0.5f, 0.5f, 0.5f, 3, 0.0001f, 2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurveTimeline timeline;
    for (const Key& k : c.keys) timeline.AddKey(k.time, &k.value);
    for (size_t i = 0; i < c.keys.size(); ++i) {
      timeline.CurveAt(i).kind = c.keys[i].kind;
      timeline.CurveAt(i).bezier[0] = c.keys[i].bezier;
    }
    timeline.PrepareCurves();
    KeyCursor cursor;
    for (float time : visits) {
      // Both start from the same marker value. If sampling before the first key writes nothing,
      // they still compare equal, and a write by only one of the two calls shows up.
      float fresh = -123, kept = -123;
      const bool sampled = timeline.Sample(time, &fresh);
      EXPECT_EQ(timeline.Sample(time, &kept, cursor), sampled) << time;
      EXPECT_EQ(kept, fresh) << time;
    }
  }
}

// Cursors made for one animation and handed to another start over for it,
// rather than read the first one's keys.
TEST(KeyCursorTest, CursorsOfAnotherAnimationStartOver) {
  const auto data = MustRead(kMoves);
  ASSERT_NE(data, nullptr);
  // The same timelines and key times, other values.
  std::string other_json = kMoves;
  // Replaces the seven characters of the translate key's x, the first match in the text, and keeps
  // the JSON otherwise identical. Since the key times match too, stale cursors would look
  // perfectly plausible.
  other_json.replace(other_json.find(R"("x": 10)"), 7, R"("x": 70)");
  const auto other = MustRead(other_json);
  ASSERT_NE(other, nullptr);
  Skeleton played(data), fresh(data);
  KeyCursors cursors;
  ApplyAnimation(*other->FindAnimation("moves"), played, 0.5f, cursors);
  // The first animation's pose is cleared so that a difference in x can come only from the
  // cursors.
  played.SetToSetupPose();
  ApplyAnimation(*data->FindAnimation("moves"), played, 0.6f, cursors);
  ApplyAnimation(*data->FindAnimation("moves"), fresh, 0.6f);
  // The right x is 5 + 6 = 11 at 0.6 s. Reading the other animation's keys would give 5 + 42 = 47.
  EXPECT_EQ(played.FindBone("b")->x, fresh.FindBone("b")->x);
  EXPECT_EQ(cursors.animation, data->FindAnimation("moves"));
}

}  // namespace
}  // namespace zk::skel

namespace zk::skel {
namespace {

// A track samples the bone timelines grouped by property, yet poses the
// bones as the animation's own order does: where a later timeline of a bone
// writes a field an earlier one wrote, the later one wins; a timeline whose
// channel count does not fit its property poses nothing.
TEST(KeyCursorTest, GroupedTimelinesPoseAsTheAnimationsOrder) {
  // Builds a timeline with one key at time 0, which holds its values from then on. The channel
  // count says how many floats AddKey reads, so the vector must hold at least that many.
  auto keys = [](int channels, std::vector<float> values) {
    CurveTimeline timeline(channels);
    timeline.AddKey(0, values.data());
    timeline.PrepareCurves();
    return timeline;
  };
  struct Timeline {
    const char* bone;
    BoneProperty property;
    int channels;
    std::vector<float> values;
  };
  struct Case {
    const char* name;
    std::vector<Timeline> timelines;
    // Setup pose included. A later timeline replaces an earlier one's result instead of adding to
    // it: translate 3 followed by translate x 7 gives 5 + 7 = 12, not 15, while y keeps the 2 that
    // only the first one wrote.
    float a_x, a_y, a_rotation, b_x, b_scale_x;
  } cases[] = {
      {"translate x after translate",
       {{"a", BoneProperty::kTranslate, 2, {3, 2}}, {"a", BoneProperty::kTranslateX, 1, {7}}},
       5 + 7,
       2,
       10,
       0,
       1},
      {"translate after translate x",
       {{"a", BoneProperty::kTranslateX, 1, {7}},
        {"b", BoneProperty::kScaleX, 1, {4}},
        {"a", BoneProperty::kTranslate, 2, {3, 2}}},
       5 + 3,
       2,
       10,
       0,
       4},
      {"scale y after scale on another bone's",
       {{"a", BoneProperty::kScaleY, 1, {2}},
        {"b", BoneProperty::kScale, 2, {3, 2}},
        {"a", BoneProperty::kRotate, 1, {20}},
        {"b", BoneProperty::kTranslate, 2, {1, 1}}},
       5,
       0,
       10 + 20,
       1,
       3},
      {"a rotation with two channels",
       {{"a", BoneProperty::kRotate, 2, {40, 50}}, {"b", BoneProperty::kTranslateX, 1, {6}}},
       5,
       0,
       10,
       6,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read anew for each case, because the case adds its own animation to the data.
    const auto data = MustRead(R"({"bones": [{"name": "a", "rotation": 10, "x": 5},
                                             {"name": "b", "parent": "a"}]})");
    ASSERT_NE(data, nullptr);
    Animation animation;
    animation.name = "mixed";
    for (const Timeline& t : c.timelines) {
      animation.bone_timelines.push_back(
          {data->FindBoneIndex(t.bone), t.property, keys(t.channels, t.values)});
    }
    // Has to happen before SetAnimation, which looks the animation up by name.
    data->animations.push_back(std::move(animation));
    Skeleton played(data), fresh(data);
    AnimationState state(data);
    ASSERT_NE(state.SetAnimation(0, "mixed", false), nullptr);
    state.Update(0.5f);
    state.Apply(played);
    ApplyAnimation(data->animations.back(), fresh, 0.5f);
    // Both ways of posing are held to the expected numbers, not just to each other, so a mistake
    // common to both would still fail.
    for (Skeleton* skeleton : {&played, &fresh}) {
      const Bone& a = *skeleton->FindBone("a");
      const Bone& b = *skeleton->FindBone("b");
      EXPECT_FLOAT_EQ(a.x, c.a_x);
      EXPECT_FLOAT_EQ(a.y, c.a_y);
      EXPECT_FLOAT_EQ(a.rotation, c.a_rotation);
      EXPECT_FLOAT_EQ(b.x, c.b_x);
      EXPECT_FLOAT_EQ(b.scale_x, c.b_scale_x);
    }
  }
}

}  // namespace
}  // namespace zk::skel
