/*
 * Runs SkeletonAnimation as a scene node, from JSON text in memory and from files on disk. Drawing
 * tests visit the node with a renderer that records quads instead of drawing them, then check
 * order, position and colour. The timing test steps the Director and reads a bone from another
 * node's update. The file tests write their inputs to a temporary directory and replace the
 * texture loader with one that only notes the paths it is asked for. Director and loader are
 * shared by the whole process, so the fixtures reset them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/texture.h"
#include "skeleton/skeleton_animation.h"
#include "tests/skeleton/skeleton_test_support.h"

namespace zk::skel {
namespace {

using testing::LogCapture;
using testing::MustRead;

constexpr float kPoseEps = 1e-3f;

// Keeps a copy of each call's arguments in two parallel vectors, so materials[i] belongs to
// quads[i].
class RecordingRenderer : public Renderer {
 public:
  void AddQuad(const Quad& quad, const Material& material) override {
    quads.push_back(quad);
    materials.push_back(material);
  }
  std::vector<Quad> quads;
  std::vector<Material> materials;
};

// A child that draws one quad whose red channel names it.
class Marker : public Node {
 public:
  static Marker* Create(uint8_t id) {
    return CreateWith<Marker>([&](Marker* m) {
      m->id_ = id;
      return true;
    });
  }
  void Draw(Renderer& renderer, const Affine&) override {
    Quad quad{};
    // All four vertices get the colour, so a test can read the id from v[0] alone.
    for (QuadVertex& v : quad.v) v.color = {id_, 0, 0, 255};
    renderer.AddQuad(quad, {});
  }

 private:
  uint8_t id_ = 0;
};

// Two slots, "back" drawn before "front"; the animation "still" turns the
// bone "arm" and moves it.
constexpr const char* kDoll = R"({"skeleton": {"spine": "4.1.0"},
  "bones": [{"name": "root"},
            {"name": "arm", "parent": "root", "x": 100, "y": 50, "rotation": 10, "scaleX": 1.2,
             "scaleY": 0.8}],
  "slots": [{"name": "back", "bone": "root", "attachment": "body", "color": "0A0000FF"},
            {"name": "front", "bone": "arm", "attachment": "hand", "color": "28000080"}],
  "skins": [{"name": "default", "attachments": {
    "back": {"body": {"width": 20, "height": 10}},
    "front": {"hand": {"width": 4, "height": 4}}}}],
  "animations": {"still": {"bones": {"arm": {
    "rotate": [{"value": 0}, {"time": 1, "value": 20}],
    "translate": [{"x": 0}, {"time": 1, "x": 60}]}}}}})";

class SkeletonNodeTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::Reset(); }
  void TearDown() override {
    Director::Reset();
    // The loader installed by the file tests captures its fixture by pointer. Putting back an
    // empty one here keeps that pointer from being used after the fixture is destroyed.
    SkeletonAnimation::SetTextureLoader({});
  }
  static SkeletonAnimation* MakeDoll() {
    return SkeletonAnimation::CreateWithData(MustRead(kDoll));
  }
};

TEST_F(SkeletonNodeTest, DrawsNegativeChildrenThenSlotsInOrderThenTheRest) {
  SkeletonAnimation* doll = MakeDoll();
  ASSERT_NE(doll, nullptr);
  EXPECT_STREQ(doll->TypeName(), "Skeleton");
  // Arrival order among equal z, as the dress-up layers rely on.
  doll->AddChild(Marker::Create(200), 2);
  doll->AddChild(Marker::Create(201), -1);
  doll->AddChild(Marker::Create(202), 0);
  doll->AddChild(Marker::Create(203), -1);
  RecordingRenderer renderer;
  doll->Visit(renderer, Affine::Identity(), true);
  // The expected red values are 201 and 203 at z -1 in the order they were added, then the slots
  // "back" (0x0A = 10) and "front" (0x28 = 40, times 128/255, about 20), then 202 at z 0. 200
  // comes last because of its z of 2, although it was added first.
  std::vector<int> order;
  for (const Quad& q : renderer.quads) order.push_back(q.v[0].color.r);
  // Slot colours are premultiplied: 0x0A at alpha 1, 0x28 at alpha 0x80.
  EXPECT_EQ(order, (std::vector<int>{201, 203, 10, 20, 202, 200}));
}

TEST_F(SkeletonNodeTest, QuadsFollowBonesNodePlacementAndOpacity) {
  SkeletonAnimation* doll = MakeDoll();
  ASSERT_NE(doll, nullptr);
  doll->SetPosition(1000, 2000);
  doll->SetScale(2);
  doll->SetOpacity(128);
  RecordingRenderer renderer;
  doll->Visit(renderer, Affine::Identity(), true);
  ASSERT_EQ(renderer.quads.size(), 2u);
  // Corners run bottom-left, bottom-right, top-left, top-right. With scale 2 the half size of 10
  // by 5 becomes 20 by 10, which gives 1000 - 20 = 980 and 2000 - 10 = 1990 for the first corner.
  const Quad& body = renderer.quads[0];
  // The 20 x 10 body centred on the root, doubled by the node's scale.
  const Vec2 expected[4] = {{980, 1990}, {1020, 1990}, {980, 2010}, {1020, 2010}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(body.v[i].x, expected[i].x, kPoseEps) << i;
    EXPECT_NEAR(body.v[i].y, expected[i].y, kPoseEps) << i;
  }
  EXPECT_EQ(body.v[0].color.a, 128);
  EXPECT_EQ(body.v[0].color.r, 5);  // 10 at half opacity, premultiplied
  // The hand's centre is the arm bone's origin.
  const Quad& hand = renderer.quads[1];
  // Corners 0 and 3 are opposite, so their mean is the centre whatever the bone's rotation and
  // uneven scale. The bone at 100, 50 lands on 1000 + 2 * 100 = 1200 and 2000 + 2 * 50 = 2100.
  EXPECT_NEAR((hand.v[0].x + hand.v[3].x) / 2, 1200, kPoseEps);
  EXPECT_NEAR((hand.v[0].y + hand.v[3].y) / 2, 2100, kPoseEps);
  EXPECT_EQ(renderer.materials[0].blend, BlendFunc::AlphaPremultiplied());
  // Without an atlas the quads go out untextured, batched under one material.
  EXPECT_EQ(renderer.materials[0], renderer.materials[1]);
  EXPECT_EQ(renderer.materials[0].texture, nullptr);

  // At zero opacity the slots must be left out altogether, not sent as transparent quads.
  doll->SetOpacity(0);
  RecordingRenderer hidden;
  doll->Visit(hidden, Affine::Identity(), true);
  EXPECT_TRUE(hidden.quads.empty());
}

// Reads its bone in its own update, as a bone-following sprite does.
class BoneReader : public Node {
 public:
  // The reader keeps a plain pointer to the bone, so the skeleton that owns the bone must still
  // exist whenever Update runs.
  static BoneReader* Create(Bone* bone) {
    return CreateWith<BoneReader>([&](BoneReader* r) {
      r->bone_ = bone;
      r->ScheduleUpdate();
      return true;
    });
  }
  void Update(float) override {
    rotation = bone_->rotation;
    scale_x = bone_->scale_x;
    scale_y = bone_->scale_y;
    world = {bone_->world_x, bone_->world_y};
  }
  // The -1 start values match none of the expected poses, so an Update that never ran fails the
  // checks.
  float rotation = -1, scale_x = -1, scale_y = -1;
  Vec2 world{-1, -1};

 private:
  Bone* bone_ = nullptr;
};

TEST_F(SkeletonNodeTest, FollowersReadThisFramesPoseThroughTheDirector) {
  SkeletonAnimation* doll = MakeDoll();
  ASSERT_NE(doll, nullptr);
  Bone* arm = doll->FindBone("arm");
  ASSERT_NE(arm, nullptr);
  // The reader is scheduled first; the skeleton's priority must still win.
  BoneReader* reader = BoneReader::Create(arm);
  Scene* scene = Scene::Create();
  scene->AddChild(reader);
  scene->AddChild(doll);
  doll->SetPosition(300, 400);
  doll->SetScale(0.5f);
  Director::Get().RunWithScene(scene);
  Director::Get().MainLoop(0);  // the scene enters
  // The animation starts after the zero-length step, so the two steps below put it at exactly 0.5
  // s.
  ASSERT_NE(doll->SetAnimation(0, "still", true), nullptr);
  // A reader running first would see the previous frame's 0.25 s pose.
  Director::Get().MainLoop(0.25f);
  Director::Get().MainLoop(0.25f);
  // Half way: rotation 10 + 10, x 100 + 30; world values in the node's own space.
  EXPECT_NEAR(reader->rotation, 20, kPoseEps);
  // "still" has no scale keys, so both scales keep their setup values.
  EXPECT_NEAR(reader->scale_x, 1.2f, kPoseEps);
  EXPECT_NEAR(reader->scale_y, 0.8f, kPoseEps);
  // The node's own position and scale must not show up here. With them x would read 300 + 0.5 *
  // 130 = 365.
  EXPECT_NEAR(reader->world.x, 130, kPoseEps);
  EXPECT_NEAR(reader->world.y, 50, kPoseEps);
  // Looping: 1.25 s in is 0.25 s in.
  for (int i = 0; i < 3; ++i) Director::Get().MainLoop(0.25f);
  // Three more steps make 0.5 + 0.75 = 1.25 s, which wraps at the 1 s duration to 0.25 s. That
  // gives rotation 10 + 0.25 * 20 = 15 and x 100 + 0.25 * 60 = 115.
  EXPECT_NEAR(reader->rotation, 15, kPoseEps);
  EXPECT_NEAR(reader->world.x, 115, kPoseEps);
}

TEST_F(SkeletonNodeTest, ListsAnimationsAndRejectsUnknownNames) {
  SkeletonAnimation* doll = MakeDoll();
  ASSERT_NE(doll, nullptr);
  ASSERT_EQ(doll->GetAnimations().size(), 1u);
  EXPECT_EQ(doll->GetAnimations()[0].name, "still");
  EXPECT_NE(doll->FindAnimation("still"), nullptr);
  EXPECT_EQ(doll->FindBone("Arm"), nullptr);
  LogCapture log;
  // An unknown name and a negative track index both return null and log one error apiece, hence
  // the two errors counted below.
  EXPECT_EQ(doll->SetAnimation(0, "walk", true), nullptr);
  EXPECT_EQ(doll->SetAnimation(-1, "still", true), nullptr);
  EXPECT_EQ(log.Errors().size(), 2u);
}

// The region names match the attachments "body" and "hand" in kDoll, which is how the two files
// are tied together.
constexpr const char* kAtlas =
    "doll.png\nsize: 64, 64\nbody\n bounds: 0, 0, 20, 10\nhand\n bounds: 20, 0, 4, 4\n";

// Files on disk for CreateWithFiles, under a fresh directory per test.
class SkeletonFilesTest : public SkeletonNodeTest {
 protected:
  void SetUp() override {
    SkeletonNodeTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("zk_skeleton_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears whatever an interrupted earlier run may have left behind.
    std::filesystem::remove_all(dir_);
    // The name of a parameterised test contains a slash, so the path can be two levels deep and
    // the parent has to be created as well.
    std::filesystem::create_directories(dir_);
    // The stub records the path and returns a null texture, so no image is ever decoded. A null
    // result does not make loading fail.
    SkeletonAnimation::SetTextureLoader([this](const std::string& path) {
      loaded_.push_back(path);
      return RefPtr<Texture>();
    });
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    SkeletonNodeTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    // Binary mode writes the text without newline translation. The temporary stream closes at the
    // end of the statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path dir_;
  std::vector<std::string> loaded_;
};

TEST_F(SkeletonFilesTest, LoadsJsonAtlasAndPageImages) {
  const std::string json = Write("doll.json", kDoll);
  const std::string atlas = Write("doll.atlas", kAtlas);
  Write("doll.png", "not decoded here");
  SkeletonAnimation* doll = SkeletonAnimation::CreateWithFiles(json, atlas, 0.5f);
  ASSERT_NE(doll, nullptr);
  // The page name in the atlas is resolved against the directory the atlas is in.
  EXPECT_EQ(loaded_, (std::vector<std::string>{(dir_ / "doll.png").string()}));
  // The load scale of 0.5 turns the bone's x of 100 into 50, and the world position is already set
  // without any update having run.
  EXPECT_NEAR(doll->FindBone("arm")->world_x, 50, kPoseEps);
  EXPECT_EQ(doll->GetData().attachments[0].page, 0);
}

// One broken set of input files. A null atlas means the same as a null json: the file is not
// written.
struct FileCase {
  const char* name;
  const char* json;  // nullptr: no file
  const char* atlas;
  bool page_image;
  const char* named;  // the file the log line must name
};

class BadSkeletonFilesTest : public SkeletonFilesTest,
                             public ::testing::WithParamInterface<FileCase> {};

TEST_P(BadSkeletonFilesTest, GivesNoNodeAndOneLogLine) {
  const FileCase& c = GetParam();
  // A missing file still gets the path it would have had, so the log line can be checked for its
  // name.
  const std::string json = c.json ? Write("doll.json", c.json) : (dir_ / "doll.json").string();
  const std::string atlas = c.atlas ? Write("doll.atlas", c.atlas) : (dir_ / "doll.atlas").string();
  if (c.page_image) Write("doll.png", "png");
  LogCapture log;
  EXPECT_EQ(SkeletonAnimation::CreateWithFiles(json, atlas, 1), nullptr);
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
  // The failure has to be found before any texture is requested, even when the page image itself
  // is what is missing.
  EXPECT_TRUE(loaded_.empty());
}

// Each case spoils one input and leaves the others usable. In MissingRegion the atlas parses but
// has no "hand", and the error names the JSON file, whose attachment could not be matched.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSkeletonFilesTest,
    ::testing::Values(FileCase{"MissingJson", nullptr, kAtlas, true, "doll.json"},
                      FileCase{"MalformedJson", "{\"bones\": [{]", kAtlas, true, "doll.json"},
                      FileCase{"MissingAtlas", kDoll, nullptr, true, "doll.atlas"},
                      FileCase{"MalformedAtlas", kDoll, "doll.png\nbody\n bounds: 1\n", true,
                               "doll.atlas"},
                      FileCase{"MissingRegion", kDoll, "doll.png\nbody\n bounds: 0, 0, 1, 1\n",
                               true, "doll.json"},
                      FileCase{"MissingPageImage", kDoll, kAtlas, false, "doll.png"}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace zk::skel
