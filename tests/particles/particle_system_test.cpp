// The particle node: loading definitions and textures, position types,
// scale, finishing, drawing, and refusing bad files.
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/formats/image.h"
#include "engine/formats/plist.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using formats::PlistDict;
using formats::PlistValue;
using PositionType = ParticleSystem::PositionType;

constexpr float kFrame = 1.0f / 60;

PlistValue Num(double v) {
  // The double parameter turns integer literals such as Num(100) into doubles before they are
  // stored, so the numbers in these definitions share one stored kind.
  return PlistValue(PlistValue::Storage{v});
}
PlistValue Str(std::string s) {
  return PlistValue(PlistValue::Storage{std::move(s)});
}

// A definition in the common property-list form: one slow, long-lived stream.
PlistDict BaseDefinition(const std::string& texture) {
  // 10 births per second with a life of 10 s level off at 100, the maximum, so the limit does not
  // cut the stream short. Equal start and finish alpha keep it at 0.5 for the whole life, and the
  // finish size of -1 keeps the start size.
  return {{"maxParticles", Num(100)},
          {"particleLifespan", Num(10)},
          {"emitterType", Num(0)},
          {"emissionRate", Num(10)},
          {"duration", Num(-1)},
          {"startParticleSize", Num(16)},
          {"finishParticleSize", Num(-1)},
          {"startColorRed", Num(1)},
          {"startColorGreen", Num(1)},
          {"startColorBlue", Num(1)},
          {"startColorAlpha", Num(0.5)},
          {"finishColorAlpha", Num(0.5)},
          {"sourcePositionx", Num(11)},
          {"sourcePositiony", Num(22)},
          {"blendFuncSource", Num(770)},
          {"blendFuncDestination", Num(1)},
          {"textureFileName", Str(texture)}};
}

class RecordingRenderer : public Renderer {
 public:
  // Stores copies instead of drawing. Both lists grow together, so quads[i] was submitted with
  // materials[i].
  void AddQuad(const Quad& quad, const Material& material) override {
    quads.push_back(quad);
    materials.push_back(material);
  }
  std::vector<Quad> quads;
  std::vector<Material> materials;
};

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests do not share files. A parameterised test has a
    // slash in its name, such as "/0", which makes a nested folder.
    dir_ = fs::temp_directory_path() /
           ("zk_particles_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left; create_directories then makes the missing
    // parents along with fx.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "fx");
    saved_paths_ = FileUtils::Get().GetSearchPaths();
    // With the scratch folder as the single search path, a relative name cannot be found among the
    // program's real assets.
    FileUtils::Get().SetSearchPaths({dir_.string()});
    previous_sink_ = SetLogSink([this](LogLevel level, std::string_view, std::string_view line) {
      // Keeps errors alone, so tests can demand exactly one line per failure whatever is logged at
      // other levels.
      if (level == LogLevel::kError) errors_.emplace_back(line);
    });
    scene_ = Scene::Create();
    // The fixture holds its own reference, so scene_ stays valid until TearDown whatever the
    // Director does with it. The Release there is its counterpart.
    scene_->Retain();
    Director::Get().RunWithScene(scene_);
  }
  void TearDown() override {
    // The nodes go first: the fixture's reference, then the Director's state, then what waits in
    // the release pool. The texture cache is emptied after that, when the systems that used its
    // textures have been let go.
    scene_->Release();
    Director::Reset();
    ReleasePool::Drain();
    TextureCache::Get().RemoveAllTextures();
    // The sink captures this fixture, so it has to be replaced before the fixture is destroyed.
    // Doing it after the clean-up above means errors logged there still have a list to go to.
    SetLogSink(previous_sink_);
    FileUtils::Get().SetSearchPaths(saved_paths_);
    fs::remove_all(dir_);
  }

  void WriteFile(const std::string& name, const std::string& bytes) {
    // Binary mode writes the bytes unchanged, which the PNG data needs. The stream does not create
    // folders, so a name under fx/ relies on SetUp having made it.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  void WritePicture(const std::string& name) {
    // 64 bytes are 4 x 4 pixels of four bytes, each at 255.
    formats::Image image{4, 4, PageBytes(64, 255)};
    std::vector<uint8_t> png = formats::EncodePng(image);
    WriteFile(name, std::string(png.begin(), png.end()));
  }
  void WriteDefinition(const std::string& name, const PlistDict& dict) {
    WriteFile(name, formats::WritePlist(PlistValue(PlistValue::Storage{dict})));
  }
  // A system from a fresh definition, added to the scene.
  ParticleSystem* Load(const PlistDict& dict, Node* parent = nullptr) {
    // Both files are rewritten on every call and stay on disk, so a test can create further
    // systems from "fx/test.plist" and get the definition it last passed here.
    WritePicture("fx/spark.png");
    WriteDefinition("fx/test.plist", dict);
    ParticleSystem* system = ParticleSystem::Create("fx/test.plist");
    // This failure is not fatal and the function goes on to return nullptr, so callers assert on
    // the result before they use it.
    EXPECT_NE(system, nullptr) << (errors_.empty() ? "" : errors_.back());
    if (system) (parent ? parent : scene_)->AddChild(system);
    return system;
  }
  static void Run(float seconds) {
    // Rounds to whole frames, 0.25 s being 15, and drives the systems through the Director's loop,
    // so a system that is not in the running scene gets no updates from it.
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) Director::Get().MainLoop(kFrame);
  }

  fs::path dir_;
  std::vector<std::string> saved_paths_;
  LogSink previous_sink_;
  std::vector<std::string> errors_;
  Scene* scene_ = nullptr;
};

TEST_F(ParticleSystemTest, LoadsTheDefinitionAndTheTextureBesideIt) {
  ParticleSystem* system = Load(BaseDefinition("spark.png"));
  ASSERT_NE(system, nullptr);
  EXPECT_STREQ(system->TypeName(), "ParticleSystem");
  ASSERT_NE(system->GetTexture(), nullptr);
  // The definition names just "spark.png", and the search path root has no such file, so this path
  // shows it was found in the definition's own folder.
  EXPECT_NE(system->GetTexture()->GetPath().find("fx/spark.png"), std::string::npos);
  EXPECT_EQ(system->GetBlendFunc(), BlendFunc::Additive());
  EXPECT_EQ(system->GetPosition(), Vec2(11, 22));  // the definition's source position
  EXPECT_EQ(system->GetTotalParticles(), 100);
  EXPECT_TRUE(errors_.empty());
  Run(1);
  // One second at 10 per second, with a tolerance of one for a birth on the last frame's edge.
  EXPECT_NEAR(static_cast<int>(system->GetParticleCount()), 10, 1);
}

TEST_F(ParticleSystemTest, FindsTheTextureThroughTheSearchPathsOrTheEmbeddedPicture) {
  // The picture lies in the search path root and not beside fx/a.plist, so the lookup has to go on
  // from the definition's folder to the search paths.
  WritePicture("shared.png");
  WriteDefinition("fx/a.plist", BaseDefinition("shared.png"));
  ParticleSystem* from_paths = ParticleSystem::Create("fx/a.plist");
  ASSERT_NE(from_paths, nullptr);
  EXPECT_NE(from_paths->GetTexture(), nullptr);

  formats::Image image{2, 2, PageBytes(16, 200)};
  std::vector<uint8_t> png = formats::EncodePng(image);
  std::vector<uint8_t> packed(compressBound(png.size()));
  // Goes into compress as the room available and comes back as the bytes written. The vector keeps
  // its spare tail, so the loop below runs to packed_size and not to packed.size().
  uLongf packed_size = packed.size();
  ASSERT_EQ(compress(packed.data(), &packed_size, png.data(), png.size()), Z_OK);
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string base64;
  // Base64 by hand: three bytes form 24 bits, cut into four groups of six. The bytes 77, 97, 110
  // give 19, 22, 5, 46, so "TWFu". Bytes missing at the end count as zero bits and their
  // characters become '=', so one last byte gives two characters and "==".
  for (size_t i = 0; i < packed_size; i += 3) {
    uint32_t v = packed[i] << 16;
    if (i + 1 < packed_size) v |= packed[i + 1] << 8;
    if (i + 2 < packed_size) v |= packed[i + 2];
    base64 += kAlphabet[(v >> 18) & 63];
    base64 += kAlphabet[(v >> 12) & 63];
    base64 += i + 1 < packed_size ? kAlphabet[(v >> 6) & 63] : '=';
    base64 += i + 2 < packed_size ? kAlphabet[v & 63] : '=';
  }
  // No file of this name is written, so a texture can come from the embedded data alone.
  PlistDict embedded = BaseDefinition("not_shipped.png");
  embedded["textureImageData"] = Str(base64);
  WriteDefinition("fx/b.plist", embedded);
  ParticleSystem* from_data = ParticleSystem::Create("fx/b.plist");
  ASSERT_NE(from_data, nullptr);
  ASSERT_NE(from_data->GetTexture(), nullptr);
  // The embedded picture is 2 pixels wide, while those from WritePicture are 4, so the width tells
  // which one was loaded.
  EXPECT_EQ(from_data->GetTexture()->GetPixelsWide(), 2);
  // The streamed message is evaluated just when the expectation fails, and then the list is not
  // empty, so front() has an element.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(ParticleSystemTest, MissingOrHostileTextureRunsButDrawsNothing) {
  // A name with no file, one that climbs out of the folder and an absolute one. The three must end
  // alike: a running system without a texture and one error that names the definition, not just
  // the picture.
  for (std::string texture : {"absent.png", "../../outside.png", "/etc/zk.png"}) {
    errors_.clear();
    ParticleSystem* system = Load(BaseDefinition(texture));
    ASSERT_NE(system, nullptr) << texture;
    EXPECT_EQ(system->GetTexture(), nullptr);
    ASSERT_EQ(errors_.size(), 1u) << texture;
    EXPECT_NE(errors_[0].find("fx/test.plist"), std::string::npos) << errors_[0];
    Run(0.5f);
    // The simulation does not depend on the texture: particles are born even though the draw below
    // adds no quads.
    EXPECT_GT(system->GetParticleCount(), 0u);
    RecordingRenderer renderer;
    Director::Get().DrawScene(renderer);
    EXPECT_TRUE(renderer.quads.empty());
    // Takes this round's system out of the scene, so the next round draws and updates its own
    // system alone.
    system->RemoveFromParent();
  }
}

struct BadFile {
  const char* label;
  // The text is written as it is, so a case can hold bytes that are no property list at all.
  std::string contents;  // empty: no file at all
};

TEST_F(ParticleSystemTest, BadDefinitionsGiveNullptrWithOneLineNamingTheFile) {
  PlistDict no_max = BaseDefinition("spark.png");
  no_max.erase("maxParticles");
  PlistDict huge = BaseDefinition("spark.png");
  huge["maxParticles"] = Num(50000);
  PlistDict nan_speed = BaseDefinition("spark.png");
  // Given as text, so the value must be caught where the text is turned into a number, or after
  // it.
  nan_speed["speed"] = Str("nan");
  PlistDict bad_mode = BaseDefinition("spark.png");
  bad_mode["emitterType"] = Num(7);
  auto text = [](const PlistDict& d) {
    return formats::WritePlist(PlistValue(PlistValue::Storage{d}));
  };
  const BadFile cases[] = {{"missing", ""},
                           {"not a plist", "\x89PNG garbage"},
                           {"truncated", text(BaseDefinition("spark.png")).substr(0, 120)},
                           {"no maxParticles", text(no_max)},
                           {"absurd count", text(huge)},
                           {"not finite", text(nan_speed)},
                           {"unknown mode", text(bad_mode)}};
  for (const BadFile& c : cases) {
    // The cases share one path, so the file of the previous round has to go; otherwise a case with
    // empty contents would read it instead of finding nothing.
    fs::remove(dir_ / "fx/bad.plist");
    if (!c.contents.empty()) WriteFile("fx/bad.plist", c.contents);
    errors_.clear();
    EXPECT_EQ(ParticleSystem::Create("fx/bad.plist"), nullptr) << c.label;
    // One line per failure: an error reported both where it arises and again by a caller would
    // make this 2.
    ASSERT_EQ(errors_.size(), 1u) << c.label;
    EXPECT_NE(errors_[0].find("bad.plist"), std::string::npos) << c.label << ": " << errors_[0];
  }
}

struct MoveCase {
  PositionType type;
  // The two shifts are measured one after the other, not both from birth. A kGrouped particle
  // moves by (100, 0) and then by a further (0, 50), so it ends (100, 50) from where it was born.
  Vec2 after_emitter_move;  // shift of a born particle when the emitter moves by (100, 0)
  Vec2 after_parent_move;   // and then when its parent moves by (0, 50)
};

class PositionTypeTest : public ParticleSystemTest,
                         public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PositionTypeTest, BornParticlesFollowWhatTheTypeSays) {
  const MoveCase& c = GetParam();
  Node* parent = Node::Create();
  scene_->AddChild(parent);
  PlistDict one = BaseDefinition("spark.png");
  // At 1000 per second the first frame has more than one birth due, but there is room for one.
  // With a life of 10 s it outlasts the three short runs, so index 0 is the same particle in every
  // measurement.
  one["maxParticles"] = Num(1);
  one["emissionRate"] = Num(1000);
  ParticleSystem* system = Load(one, parent);
  ASSERT_NE(system, nullptr);
  system->SetPositionType(c.type);
  system->SetPosition(100, 100);
  Run(0.1f);
  ASSERT_EQ(system->GetParticleCount(), 1u);
  Vec2 born = system->GetParticleWorldPosition(0);
  // The parent is still at the origin, so the emitter's (100, 100) is also its world position, and
  // the particle has to start there.
  EXPECT_NEAR(born.Distance({100, 100}), 0, 1e-3);

  system->SetPosition(200, 100);
  Run(0.1f);
  Vec2 moved = system->GetParticleWorldPosition(0) - born;
  EXPECT_NEAR(moved.Distance(c.after_emitter_move), 0, 1e-3) << moved.x << "," << moved.y;

  parent->SetPosition(0, 50);
  Run(0.1f);
  // Takes off the birth position and the first shift, which leaves just what the parent's move
  // caused.
  Vec2 moved_again = system->GetParticleWorldPosition(0) - born - moved;
  EXPECT_NEAR(moved_again.Distance(c.after_parent_move), 0, 1e-3)
      << moved_again.x << "," << moved_again.y;

  // What is drawn is where the particle is.
  RecordingRenderer renderer;
  Director::Get().DrawScene(renderer);
  ASSERT_EQ(renderer.quads.size(), 1u);
  const Quad& q = renderer.quads[0];
  // v[0] and v[3] are opposite corners, so their midpoint is the centre of the quad.
  Vec2 center{(q.v[0].x + q.v[3].x) / 2, (q.v[0].y + q.v[3].y) / 2};
  EXPECT_NEAR(center.Distance(system->GetParticleWorldPosition(0)), 0, 1e-3);
}

// kFree particles stay in the world whatever moves, kRelative ones follow the parent but not the
// emitter, and kGrouped ones follow both.
INSTANTIATE_TEST_SUITE_P(Types, PositionTypeTest,
                         ::testing::Values(MoveCase{PositionType::kFree, {0, 0}, {0, 0}},
                                           MoveCase{PositionType::kRelative, {0, 0}, {0, 50}},
                                           MoveCase{PositionType::kGrouped, {100, 0}, {0, 50}}));

TEST_F(ParticleSystemTest, ScaleAppliesToMotionAndSize) {
  PlistDict one = BaseDefinition("spark.png");
  one["maxParticles"] = Num(1);
  one["emissionRate"] = Num(1000);
  one["speed"] = Num(30);  // angle 0: to the right
  ParticleSystem* system = Load(one);
  ASSERT_NE(system, nullptr);
  system->SetPosition(300, 400);
  system->SetScaleXY(2, 3);
  Run(1);
  Vec2 offset = system->GetParticleWorldPosition(0) - Vec2(300, 400);
  // The distance is read from the emitter instead of taken as 30, so the scale can be checked to
  // 1e-3 although the travelled distance itself is known only to within 1.
  float local_x = system->GetEmitter().GetParticles()[0].pos.x;
  EXPECT_NEAR(local_x, 30, 1);  // about a second at 30 per second
  EXPECT_NEAR(offset.x, 2 * local_x, 1e-3);
  EXPECT_NEAR(offset.y, 0, 1e-3);
  RecordingRenderer renderer;
  Director::Get().DrawScene(renderer);
  ASSERT_EQ(renderer.quads.size(), 1u);
  const Quad& q = renderer.quads[0];
  // The start size is 16, so the scale of (2, 3) gives a quad 16 * 2 = 32 wide and 16 * 3 = 48
  // high.
  EXPECT_NEAR(q.v[1].x - q.v[0].x, 32, 1e-3);
  EXPECT_NEAR(q.v[2].y - q.v[0].y, 48, 1e-3);
}

TEST_F(ParticleSystemTest, FiniteSystemStopsAndRemovesItselfWhenAutoRemoveIsOn) {
  PlistDict finite = BaseDefinition("spark.png");
  finite["duration"] = Num(0.2);
  finite["particleLifespan"] = Num(0.3);
  finite["emissionRate"] = Num(50);
  // RefPtr keeps the systems alive on their own account. The second one leaves the scene during
  // the test and is still questioned afterwards.
  RefPtr<ParticleSystem> kept = Load(finite);
  ASSERT_TRUE(kept);
  RefPtr<ParticleSystem> removed = ParticleSystem::Create("fx/test.plist");
  ASSERT_TRUE(removed);
  removed->SetAutoRemoveOnFinish(true);
  scene_->AddChild(removed.Get());
  // 0.25 s is past the duration of 0.2 s but within the life of 0.3 s, so emission is over while
  // particles remain. Removal has to wait for the last of them.
  Run(0.25f);
  EXPECT_FALSE(kept->IsActive());
  EXPECT_FALSE(removed->IsActive());
  EXPECT_GT(removed->GetParticleCount(), 0u);
  EXPECT_EQ(removed->GetParent(), scene_);
  // Brings the total to 0.65 s. The last possible birth, at 0.2 s, is dead by 0.5 s, so the system
  // with auto-remove on has emptied and left its parent.
  Run(0.4f);
  EXPECT_EQ(removed->GetParticleCount(), 0u);
  EXPECT_EQ(removed->GetParent(), nullptr);
  EXPECT_EQ(kept->GetParent(), scene_);

  kept->ResetSystem();
  EXPECT_TRUE(kept->IsActive());
  Run(0.1f);
  EXPECT_GT(kept->GetParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, EndlessSystemKeepsEmittingUntilStopped) {
  ParticleSystem* system = Load(BaseDefinition("spark.png"));
  ASSERT_NE(system, nullptr);
  Run(3);
  EXPECT_TRUE(system->IsActive());
  system->StopSystem();
  // About 30 particles, none older than 3 s. With a life of 10 s none dies in the next second, so
  // a steady count shows that stopping ends births and leaves living particles alone.
  size_t count = system->GetParticleCount();
  Run(1);
  EXPECT_FALSE(system->IsActive());
  EXPECT_EQ(system->GetParticleCount(), count);
}

TEST_F(ParticleSystemTest, DrawsOneBatchWithOneMaterialAndPremultipliedColours) {
  ParticleSystem* system = Load(BaseDefinition("spark.png"));
  ASSERT_NE(system, nullptr);
  Run(1);
  RecordingRenderer renderer;
  Director::Get().DrawScene(renderer);
  ASSERT_EQ(renderer.quads.size(), system->GetParticleCount());
  ASSERT_FALSE(renderer.quads.empty());
  // Equal materials are what let the particles of a system go out as one batch, so every quad's
  // material is compared with the first.
  for (const Material& m : renderer.materials) EXPECT_EQ(m, renderer.materials[0]);
  EXPECT_EQ(renderer.materials[0].texture, system->GetTexture());
  // SRC_ALPHA, ONE on straight colours is ONE, ONE on premultiplied ones.
  EXPECT_EQ(renderer.materials[0].blend, (BlendFunc{1, 1}));
  Color4B c = renderer.quads[0].v[0].color;
  // Alpha 0.5 * 255 = 127.5 rounds to 128. Red is 1 in the definition and is multiplied by alpha,
  // so it is 128 too; a straight colour would give 255.
  EXPECT_EQ(c.a, 128);
  EXPECT_EQ(c.r, 128);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
  PlistDict varied = BaseDefinition("spark.png");
  varied["speed"] = Num(50);
  varied["speedVariance"] = Num(40);
  varied["angleVariance"] = Num(180);
  ParticleSystem* a = Load(varied);
  ASSERT_NE(a, nullptr);
  // Load has just written the varied definition to this path, so the three systems differ in
  // nothing but their seeds.
  ParticleSystem* b = ParticleSystem::Create("fx/test.plist");
  ParticleSystem* c = ParticleSystem::Create("fx/test.plist");
  ASSERT_TRUE(b && c);
  scene_->AddChild(b);
  scene_->AddChild(c);
  // The seeds are set before the first update, so no particle is born from an earlier random
  // state.
  a->SetSeed(7);
  b->SetSeed(7);
  c->SetSeed(8);
  Run(1);
  ASSERT_EQ(a->GetParticleCount(), b->GetParticleCount());
  ASSERT_GT(a->GetParticleCount(), 2u);
  for (size_t i = 0; i < a->GetParticleCount(); ++i) {
    EXPECT_EQ(a->GetParticleWorldPosition(i), b->GetParticleWorldPosition(i));
  }
  EXPECT_FALSE(a->GetParticleWorldPosition(0) == c->GetParticleWorldPosition(0));
}

}  // namespace
}  // namespace zk
