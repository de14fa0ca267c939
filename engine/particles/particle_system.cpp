/*
 * Loads a particle definition, runs its emitter as a scene node and draws one textured quad per
 * living particle. Create reads, parses and checks the file, then CreateWithConfig builds the
 * node. On an update the emitter gets the node's origin in the space chosen by the position type;
 * when drawing, OriginShift turns that stored origin back into a window offset, so the two
 * switches must agree. Setters for emission and motion write into the emitter's config, while
 * blend function, position type and texture are held by the node itself.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/formats/plist.h"
#include "engine/particles/particle_config_check.h"
#include "engine/particles/particle_texture.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture.h"

namespace zk {
namespace {

constexpr uint32_t kGlOne = 1;
constexpr uint32_t kGlSrcAlpha = 0x0302;

// Each system gets its own stream so that two systems from one file differ,
// yet a run replays exactly.
uint64_t NextDefaultSeed() {
  static uint64_t counter = 0;
  return 0x9e3779b97f4a7c15ULL * ++counter;
}

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::Create(const std::string& plist_file) {
  std::optional<std::vector<uint8_t>> bytes = FileUtils::Get().ReadFile(plist_file);
  if (!bytes) return nullptr;  // FileUtils logged the missing file
  std::optional<formats::PlistValue> root = formats::ParsePlist(*bytes, plist_file);
  if (!root) return nullptr;
  std::optional<Config> config = formats::ParseParticleConfig(*root, plist_file);
  if (!config) return nullptr;
  // Runs before the texture is loaded, so a refused definition costs no texture work.
  // CreateWithConfig does not repeat the check.
  if (!CheckParticleConfig(*config, plist_file)) return nullptr;
  RefPtr<Texture> texture = LoadParticleTexture(*config, plist_file);
  return CreateWithConfig(*config, texture.Get());
}

ParticleSystem* ParticleSystem::CreateWithConfig(const Config& config, Texture* texture) {
  return CreateWith<ParticleSystem>(
      [&](ParticleSystem* s) { return s->InitWithConfig(config, texture); });
}

bool ParticleSystem::InitWithConfig(const Config& config, Texture* texture) {
  if (!Node::Init()) return false;
  emitter_ = std::make_unique<ParticleEmitter>(config, NextDefaultSeed());
  texture_ = texture;
  // Copied out of the config: later calls to SetBlendFunc or SetPositionType change the node's own
  // values, and GetConfig still reports the loaded ones.
  blend_ = BlendFunc{config.blend_src, config.blend_dst};
  position_type_ = config.position_type;
  y_flipped_ = config.y_coord_flipped;
  // The definition's source position is where the emitter starts; callers
  // usually place it themselves.
  SetPosition(config.source_position);
  ScheduleUpdate();
  return true;
}

void ParticleSystem::OnEnter() {
  Node::OnEnter();
  // A system taken out with cleanup and added again keeps running.
  ScheduleUpdate();
}

void ParticleSystem::Update(float dt) {
  // The origin is read once per step, so particles born in the same step share it.
  emitter_->Update(dt, CurrentOrigin());
  // An emitter can stop while its last particles are still alive, so both conditions are needed;
  // without a parent there is nothing to leave.
  if (auto_remove_ && !emitter_->IsActive() && emitter_->GetParticleCount() == 0 && GetParent()) {
    // Stay alive until the frame ends: the scheduler is still calling us.
    Retain();
    Autorelease();
    RemoveFromParent();
  }
}

Vec2 ParticleSystem::CurrentOrigin() const {
  switch (position_type_) {
    case PositionType::kFree:
      return ConvertToWorldSpace({0, 0});
    case PositionType::kRelative:
      return NodeToParentTransform().Apply({0, 0});
    case PositionType::kGrouped:
      break;
  }
  return {0, 0};
}

// Callers add this to world.Apply(pos). Example for kFree without scale or rotation: the node is
// now at x 50, the particle was born at x 30 and has pos x 5. world.Apply gives 55, the shift is
// 30 - 50 = -20, and the particle is drawn at 35, still 5 from its birthplace.
Vec2 ParticleSystem::OriginShift(Vec2 origin, const Affine& world) const {
  switch (position_type_) {
    case PositionType::kFree:
      return origin - world.Apply({0, 0});
    case PositionType::kRelative: {
      // Undoing the node's own transform leaves the parent's world transform, which carries the
      // stored origin into the window.
      Affine parent = NodeToParentTransform().Inverse().Then(world);
      return parent.Apply(origin) - world.Apply({0, 0});
    }
    case PositionType::kGrouped:
      break;
  }
  return {0, 0};
}

Vec2 ParticleSystem::GetParticleWorldPosition(size_t index) const {
  const auto& particles = emitter_->GetParticles();
  if (index >= particles.size()) return {};
  Affine world = NodeToWorldTransform();
  return world.Apply(particles[index].pos) + OriginShift(particles[index].origin, world);
}

void ParticleSystem::Draw(Renderer& renderer, const Affine& world) {
  if (!texture_ || emitter_->GetParticleCount() == 0) return;
  // Textures hold premultiplied colour: a source factor of SRC_ALPHA becomes
  // ONE with premultiplied vertex colours, which blends the same.
  BlendFunc blend = blend_;
  bool premultiply = blend.src == kGlSrcAlpha;
  if (premultiply) blend.src = kGlOne;
  Material material{texture_.Get(), nullptr, blend};

  Color3B tint = GetDisplayedColor();
  float opacity = GetDisplayedOpacity() / 255.0f;
  // v_bottom is the opposite edge of v_top, so a flipped definition turns the picture upside down.
  float v_top = y_flipped_ ? 1.0f : 0.0f;
  float v_bottom = 1.0f - v_top;
  const float us[4] = {0, 1, 0, 1};
  const float vs[4] = {v_bottom, v_bottom, v_top, v_top};
  const float xs[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
  const float ys[4] = {-0.5f, -0.5f, 0.5f, 0.5f};

  for (const Particle& p : emitter_->GetParticles()) {
    Vec2 center = world.Apply(p.pos) + OriginShift(p.origin, world);
    float a = p.color.a * opacity;
    float k = premultiply ? a : 1.0f;
    // With premultiply on, red 1, tint 128, particle alpha 0.5 and full opacity give a red byte of
    // 64 and an alpha byte of 128.
    Color4B color{ToByte(p.color.r * tint.r / 255.0f * k), ToByte(p.color.g * tint.g / 255.0f * k),
                  ToByte(p.color.b * tint.b / 255.0f * k), ToByte(a)};
    // Spin is clockwise, as node rotation.
    float rad = -DegToRad(p.rotation);
    float cs = std::cos(rad), sn = std::sin(rad);
    Quad quad;
    for (int i = 0; i < 4; ++i) {
      float lx = xs[i] * p.size, ly = ys[i] * p.size;
      float rx = lx * cs - ly * sn, ry = lx * sn + ly * cs;
      // The corners use only the linear part of world, since center already includes its
      // translation.
      quad.v[i] = {center.x + world.a * rx + world.c * ry, center.y + world.b * rx + world.d * ry,
                   color, us[i], vs[i]};
    }
    renderer.AddQuad(quad, material);
  }
}

// Reset leaves the random source where it is; to replay a run from its start, call SetSeed as
// well.
void ParticleSystem::ResetSystem() {
  emitter_->Reset();
}
void ParticleSystem::StopSystem() {
  emitter_->Stop();
}
bool ParticleSystem::IsActive() const {
  return emitter_->IsActive();
}
size_t ParticleSystem::GetParticleCount() const {
  return emitter_->GetParticleCount();
}
void ParticleSystem::SetSeed(uint64_t seed) {
  emitter_->Seed(seed);
}

void ParticleSystem::SetTotalParticles(int total) {
  emitter_->SetTotalParticles(total);
}
int ParticleSystem::GetTotalParticles() const {
  return emitter_->GetTotalParticles();
}
// The emitter compares this with the time since its last reset. Shortened from 5 to 2 at 3
// seconds, it ends emission on the next update; lengthening it does not restart a stopped system.
void ParticleSystem::SetDuration(float seconds) {
  emitter_->GetConfig().duration = seconds;
}
float ParticleSystem::GetDuration() const {
  return emitter_->GetConfig().duration;
}
// At zero or below no particles are born, yet the duration keeps running.
void ParticleSystem::SetEmissionRate(float per_second) {
  emitter_->GetConfig().emission_rate = per_second;
}
float ParticleSystem::GetEmissionRate() const {
  return emitter_->GetConfig().emission_rate;
}
void ParticleSystem::SetLife(float seconds) {
  emitter_->GetConfig().life = seconds;
}
void ParticleSystem::SetLifeVar(float seconds) {
  emitter_->GetConfig().life_variance = seconds;
}
void ParticleSystem::SetPosVar(Vec2 var) {
  emitter_->GetConfig().source_position_variance = var;
}
Vec2 ParticleSystem::GetPosVar() const {
  return emitter_->GetConfig().source_position_variance;
}
// Gravity is read in each step, so unlike speed or angle it also bends the paths of living
// particles.
void ParticleSystem::SetGravity(Vec2 gravity) {
  emitter_->GetConfig().gravity = gravity;
}
void ParticleSystem::SetSpeed(float speed) {
  emitter_->GetConfig().speed = speed;
}
void ParticleSystem::SetSpeedVar(float var) {
  emitter_->GetConfig().speed_variance = var;
}
void ParticleSystem::SetAngle(float degrees) {
  emitter_->GetConfig().angle = degrees;
}
void ParticleSystem::SetAngleVar(float degrees) {
  emitter_->GetConfig().angle_variance = degrees;
}
void ParticleSystem::SetStartSize(float size) {
  emitter_->GetConfig().start_size = size;
}
void ParticleSystem::SetEndSize(float size) {
  emitter_->GetConfig().end_size = size;
}
void ParticleSystem::SetStartColor(Color4F c) {
  emitter_->GetConfig().start_color = c;
}
void ParticleSystem::SetEndColor(Color4F c) {
  emitter_->GetConfig().end_color = c;
}
const ParticleSystem::Config& ParticleSystem::GetConfig() const {
  return emitter_->GetConfig();
}

// With null the simulation goes on and Draw returns early.
void ParticleSystem::SetTexture(Texture* texture) {
  texture_ = texture;
}
Texture* ParticleSystem::GetTexture() const {
  return texture_.Get();
}

}  // namespace zk
