// Sprites pinned to bones of a real skeleton node loaded from files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/SkeletonSprite.h"
#include "engine/core/scene.h"
#include "engine/render/texture_cache.h"
#include "skeleton/skeleton_animation.h"
#include "tests/game/game_test_support.h"

namespace {

// "body" is posed at rotation 30 and scale 1.2 x 0.8; "hand" hangs off it,
// unturned itself; "plain" is unrotated at scale 1. "still" turns nothing.
constexpr const char* kDollJson = R"({"skeleton": {"spine": "4.1.0"},
  "bones": [{"name": "root"},
            {"name": "body", "parent": "root", "x": 100, "y": 50, "rotation": 30,
             "scaleX": 1.2, "scaleY": 0.8},
            {"name": "hand", "parent": "body", "x": 40},
            {"name": "plain", "parent": "root", "x": 10, "y": 20}],
  "slots": [{"name": "torso", "bone": "body", "attachment": "torso"}],
  "skins": [{"name": "default", "attachments": {
    "torso": {"torso": {"width": 20, "height": 10}}}}],
  "animations": {"still": {}}})";
// One 32 x 32 page with a single region, named and sized like the torso attachment, 20 x 10, so
// the skeleton has exactly one picture to draw.
constexpr const char* kDollAtlas = "doll.png\nsize: 32, 32\ntorso\n bounds: 0, 0, 20, 10\n";

// Absolute tolerance for values that come out of the bones' float arithmetic.
constexpr float kEps = 1e-3f;

// Stands in for the real renderer and notes the texture of each quad in the order it arrives,
// which makes the drawing order testable without a surface. The pointers are borrowed and are
// valid only while the textures live.
class RecordingRenderer : public zk::Renderer {
 public:
  void AddQuad(const zk::Quad&, const zk::Material& material) override {
    textures.push_back(material.texture);
  }
  std::vector<zk::Texture*> textures;
};

class SkeletonSpriteTest : public game_testing::GameTest {
 protected:
  // The files are written before the skeleton that loads them is created. The "still" animation
  // moves no bone, so the expected values can be worked out from the pose in the JSON. One frame
  // runs so that the doll is updated before a test starts.
  void SetUp() override {
    GameTest::SetUp();
    WriteText("doll.json", kDollJson);
    WriteText("doll.atlas", kDollAtlas);
    WritePng("doll.png", 32, 32);
    WritePng("dress.png", 8, 6);
    scene_ = zk::Scene::Create();
    zk::Director::Get().RunWithScene(scene_);
    doll_ = zk::skel::SkeletonAnimation::CreateWithFiles("doll.json", "doll.atlas");
    ASSERT_NE(doll_, nullptr);
    doll_->SetAnimation(0, "still", true);
    scene_->AddChild(doll_);
    Frames(1);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) zk::Director::Get().MainLoop();
  }

  // Captures log lines for as long as it lives and then puts the previous sink back. The sink
  // holds a pointer to this object, so a Log must not be copied or moved.
  struct Log {
    Log() {
      previous = zk::SetLogSink([this](zk::LogLevel, std::string_view, std::string_view line) {
        lines.emplace_back(line);
      });
    }
    ~Log() { zk::SetLogSink(previous); }
    size_t Count(const std::string& text) const {
      size_t n = 0;
      // Adds 1 for each line that contains the text, so a line holding it twice still counts once.
      for (const std::string& l : lines) n += l.find(text) != std::string::npos;
      return n;
    }
    zk::LogSink previous;
    std::vector<std::string> lines;
  };

  zk::Scene* scene_ = nullptr;
  zk::skel::SkeletonAnimation* doll_ = nullptr;
  // Built with the fixture and therefore before SetUp runs, so lines logged while the doll is
  // loaded are counted too.
  Log log_;
};

TEST_F(SkeletonSpriteTest, NeverAttachedKeepsWhatItsOwnerSets) {
  SkeletonSprite* sprite = SkeletonSprite::create("dress.png", doll_);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetParent(), doll_);
  EXPECT_EQ(sprite->getSkeletonNode(), doll_);
  sprite->SetPosition(7, 9);
  sprite->SetRotation(12);
  sprite->SetScaleXY(2, 3);
  // Three frames give an update the chance to overwrite the owner's values; without a bone it must
  // leave them alone.
  Frames(3);
  EXPECT_EQ(sprite->GetPosition(), zk::Vec2(7, 9));
  EXPECT_FLOAT_EQ(sprite->GetRotation(), 12);
  EXPECT_FLOAT_EQ(sprite->GetScaleX(), 2);
  EXPECT_FLOAT_EQ(sprite->GetScaleY(), 3);
}

TEST_F(SkeletonSpriteTest, TakesTheBonesOwnRotationAndScaleAndItsWorldPosition) {
  SkeletonSprite* sprite = SkeletonSprite::create("dress.png", doll_);
  ASSERT_NE(sprite, nullptr);
  // The joined string dies at the end of this statement, so the sprite has to keep its own copy of
  // the name for the check after the frame.
  sprite->AttachBone(std::string("bo") + "dy", 5, -3);  // a temporary name
  Frames(1);
  EXPECT_EQ(sprite->GetBoneName(), "body");
  // The signs are opposite: a bone turned by 30 gives a sprite rotation of -30.
  EXPECT_NEAR(sprite->GetRotation(), -30, kEps);
  EXPECT_NEAR(sprite->GetScaleX(), 1.2f, kEps);
  EXPECT_NEAR(sprite->GetScaleY(), 0.8f, kEps);
  // The offset is added to the bone's world position as it is: 100 + 5 = 105 and 50 - 3 = 47. Had
  // it been turned and stretched with the bone, x would be about 106.4.
  EXPECT_NEAR(sprite->GetPosition().x, 105, kEps);
  EXPECT_NEAR(sprite->GetPosition().y, 47, kEps);
}

TEST_F(SkeletonSpriteTest, ATurnedParentMovesTheSpriteButDoesNotTurnIt) {
  SkeletonSprite* sprite = SkeletonSprite::create("dress.png", doll_);
  ASSERT_NE(sprite, nullptr);
  sprite->AttachBone("hand");
  Frames(1);
  const zk::skel::Bone* hand = doll_->FindBone("hand");
  // The hand has no rotation of its own, only the 30 degrees it inherits from the body. The sprite
  // takes the bone's own value, so it stays at 0 while its position follows the world transform.
  EXPECT_NEAR(sprite->GetRotation(), 0, kEps);
  EXPECT_NEAR(sprite->GetPosition().x, hand->world_x, kEps);
  EXPECT_NEAR(sprite->GetPosition().y, hand->world_y, kEps);
  // 40 units along a bone turned 30 degrees and stretched 1.2 from (100, 50).
  EXPECT_NEAR(hand->world_x, 100 + 40 * 1.2f * 0.8660254f, 1e-2);
}

TEST_F(SkeletonSpriteTest, OffsetsAreAddedToScaleAndGiveTheRestingRotation) {
  SkeletonSprite* sprite = SkeletonSprite::create("dress.png", doll_);
  ASSERT_NE(sprite, nullptr);
  // The arguments after the name are the x and y offsets, the scale offsets for x and y, and the
  // rotation offset.
  sprite->AttachBone("plain", 1, 2, 0.5f, 0, 10);
  EXPECT_FLOAT_EQ(sprite->GetOffsetScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(sprite->GetOffsetRotation(), 10);
  Frames(1);
  // The scale offset is added and not multiplied: 1 + 0.5 = 1.5, and an offset of 0 leaves the y
  // scale at 1. The position works the same way, 10 + 1 and 20 + 2.
  EXPECT_NEAR(sprite->GetScaleX(), 1.5f, kEps);
  EXPECT_NEAR(sprite->GetScaleY(), 1, kEps);
  EXPECT_NEAR(sprite->GetRotation(), 10, kEps);
  EXPECT_NEAR(sprite->GetPosition().x, 11, kEps);
  EXPECT_NEAR(sprite->GetPosition().y, 22, kEps);
}

TEST_F(SkeletonSpriteTest, WithPositionOffTheOwnersPlaceStaysWhileTurnAndScaleFollow) {
  SkeletonSprite* sprite = SkeletonSprite::create("dress.png", doll_);
  ASSERT_NE(sprite, nullptr);
  sprite->AttachBone("body", 0, 0);
  // Switches off only the position part of the update; rotation and scale are still taken from the
  // bone each frame, as the checks below show.
  sprite->CanUpdatePosition(false);
  sprite->SetPosition(300, 400);
  Frames(2);
  EXPECT_EQ(sprite->GetPosition(), zk::Vec2(300, 400));
  EXPECT_NEAR(sprite->GetRotation(), -30, kEps);
  EXPECT_NEAR(sprite->GetScaleX(), 1.2f, kEps);
}

TEST_F(SkeletonSpriteTest, BackSpritesDrawUnderTheSkeletonPlainOnesOver) {
  SkeletonSprite* back = SkeletonSprite::createBack("dress.png", doll_);
  ASSERT_NE(back, nullptr);
  // A second picture gives the front sprite a texture of its own, so the two sprites can be told
  // apart by texture pointer.
  WritePng("shoe.png", 4, 4);
  SkeletonSprite* front = SkeletonSprite::create("shoe.png", doll_);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(back->GetLocalZOrder(), -1);
  RecordingRenderer renderer;
  // Visits the doll directly with the recorder, so only the doll and its children contribute
  // quads.
  doll_->Visit(renderer, zk::Affine::Identity(), true);
  // One quad each for the back sprite, the torso and the front sprite. The middle one matches
  // neither sprite, which places the skeleton's own picture between them.
  ASSERT_EQ(renderer.textures.size(), 3u);
  EXPECT_EQ(renderer.textures.front(), back->GetTexture());
  EXPECT_EQ(renderer.textures.back(), front->GetTexture());
  EXPECT_NE(renderer.textures[1], back->GetTexture());
  EXPECT_NE(renderer.textures[1], front->GetTexture());
}

TEST_F(SkeletonSpriteTest, AMissingBoneLogsOncePerAttachAndLeavesTheSpriteStill) {
  SkeletonSprite* sprite = SkeletonSprite::create("dress.png", doll_);
  ASSERT_NE(sprite, nullptr);
  sprite->SetPosition(3, 4);
  sprite->AttachBone("tail");
  sprite->AttachBone("tail", 1, 1);
  Frames(2);
  // Two attach calls give two lines, and the two frames after them add none, so the bone is looked
  // up when attaching and a miss is not reported again on every update.
  EXPECT_EQ(log_.Count("Argument must be non-NULL, Can not find Bone"), 2u);
  EXPECT_EQ(sprite->GetBone(), nullptr);
  // The second attach asked for an offset of (1, 1). With no bone found it is not applied, and the
  // place set by the owner stands.
  EXPECT_EQ(sprite->GetPosition(), zk::Vec2(3, 4));
  EXPECT_FLOAT_EQ(sprite->GetRotation(), 0);
}

// A picture that cannot be loaded, which of the two factories to try, and a piece of text that the
// log must then contain.
struct BadImageCase {
  const char* name;
  const char* file;
  bool with_rect;
  const char* logged;
};

class SkeletonSpriteBadImage : public SkeletonSpriteTest,
                               public ::testing::WithParamInterface<BadImageCase> {};

TEST_P(SkeletonSpriteBadImage, GivesNothingAndAddsNothing) {
  const BadImageCase& c = GetParam();
  // Counted before the call, so that a failed creation which still left a child on the doll would
  // show.
  const size_t children = doll_->GetChildren().size();
  SkeletonSprite* sprite = c.with_rect ? SkeletonSprite::create(c.file, zk::Rect(0, 0, 2, 2), doll_)
                                       : SkeletonSprite::create(c.file, doll_);
  EXPECT_EQ(sprite, nullptr);
  EXPECT_EQ(doll_->GetChildren().size(), children);
  // At least one line is asked for, not exactly one, since more than one layer may report the same
  // failure.
  EXPECT_GE(log_.Count(c.logged), 1u);
  // The doll must still get through a frame after the refused sprite.
  Frames(1);
}

// An empty name is reported with different text by the plain and the rectangle factory, while a
// missing file is recognised in both by its name.
INSTANTIATE_TEST_SUITE_P(
    Images, SkeletonSpriteBadImage,
    ::testing::Values(BadImageCase{"Missing", "gone.png", false, "gone.png"},
                      BadImageCase{"MissingWithRect", "gone.png", true, "gone.png"},
                      BadImageCase{"Unnamed", "", false, "Invalid filename for sprite"},
                      BadImageCase{"UnnamedWithRect", "", true, "function:initWithFile"}),
    [](const ::testing::TestParamInfo<BadImageCase>& p) { return std::string(p.param.name); });

TEST_F(SkeletonSpriteTest, RectangleFactoryShowsThatPartOfThePicture) {
  SkeletonSprite* sprite = SkeletonSprite::create("dress.png", zk::Rect(1, 1, 4, 3), doll_);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetTextureRect(), zk::Rect(1, 1, 4, 3));
  // The content size follows the rectangle, 4 x 3, and not the whole 8 x 6 picture.
  EXPECT_EQ(sprite->GetContentSize(), zk::Size(4, 3));
}

TEST_F(SkeletonSpriteTest, ExcludedAnimationsAreRecordedAndUnknownOnesLogged) {
  SkeletonSprite* sprite = SkeletonSprite::create("dress.png", doll_);
  ASSERT_NE(sprite, nullptr);
  sprite->ExcludedAnimationInList("still");
  EXPECT_EQ(log_.Count("Invalid Animation Name"), 0u);
  sprite->ExcludedAnimationInList("Still");  // case matters
  EXPECT_EQ(log_.Count("Invalid Animation Name"), 1u);
  // The unknown name is logged but still kept, so the list holds both names in the order they were
  // given.
  EXPECT_EQ(sprite->GetExcludedAnimations(), (std::vector<std::string>{"still", "Still"}));
}

// Without a skeleton the factory adds the sprite to no parent, so placing it in a scene is left to
// the caller.
TEST_F(SkeletonSpriteTest, EmptyFactoryFollowsNothing) {
  SkeletonSprite* sprite = SkeletonSprite::create();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetParent(), nullptr);
  EXPECT_EQ(sprite->getSkeletonNode(), nullptr);
  EXPECT_EQ(sprite->GetTexture(), nullptr);
}

}  // namespace
