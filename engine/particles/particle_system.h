// A node that runs a particle emitter and draws its particles as one batch of
// quads with one material.
//
// Position types: kFree keeps born particles where they were in the window
// when the emitter (or anything above it) moves; kRelative keeps them in the
// parent's space, so they follow the parent but not the emitter's own moves;
// kGrouped moves them with the emitter. Scale and rotation of the emitter
// and its ancestors always apply.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/formats/particle_config.h"
#include "engine/particles/particle_emitter.h"

namespace zk {

class Texture;

class ParticleSystem : public Node {
 public:
  using Config = formats::ParticleConfig;
  using PositionType = Config::PositionType;

  // Reads a definition through FileUtils. nullptr (one log line naming the
  // file) when the file is missing, malformed or out of range. A texture
  // that cannot be found leaves a system that runs and draws nothing.
  static ParticleSystem* Create(const std::string& plist_file);
  // From a parsed definition; `texture` may be null.
  static ParticleSystem* CreateWithConfig(const Config& config, Texture* texture);

  const char* TypeName() const override { return "ParticleSystem"; }

  void OnEnter() override;
  void Update(float dt) override;
  void Draw(Renderer& renderer, const Affine& world) override;

  // --- running
  void ResetSystem();
  void StopSystem();
  bool IsActive() const;
  size_t GetParticleCount() const;
  // With auto-remove on, a finite system leaves its parent once it stopped
  // emitting and its last particle died.
  void SetAutoRemoveOnFinish(bool on) { auto_remove_ = on; }
  bool IsAutoRemoveOnFinish() const { return auto_remove_; }
  // Restarts the random source; the same seed gives the same particles.
  void SetSeed(uint64_t seed);

  // --- settings (apply to particles born afterwards)
  void SetTotalParticles(int total);
  int GetTotalParticles() const;
  void SetDuration(float seconds);  // negative: endless
  float GetDuration() const;
  void SetEmissionRate(float per_second);
  float GetEmissionRate() const;
  void SetLife(float seconds);
  void SetLifeVar(float seconds);
  void SetPosVar(Vec2 var);
  Vec2 GetPosVar() const;
  void SetGravity(Vec2 gravity);
  void SetSpeed(float speed);
  void SetSpeedVar(float var);
  void SetAngle(float degrees);
  void SetAngleVar(float degrees);
  void SetStartSize(float size);
  void SetEndSize(float size);  // negative: the start size
  void SetStartColor(Color4F c);
  void SetEndColor(Color4F c);
  void SetPositionType(PositionType type) { position_type_ = type; }
  PositionType GetPositionType() const { return position_type_; }
  const Config& GetConfig() const;

  // --- drawing
  void SetTexture(Texture* texture);
  Texture* GetTexture() const;
  // As given in the file, for straight-alpha pictures; drawing adapts it to
  // the engine's premultiplied textures.
  void SetBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc GetBlendFunc() const { return blend_; }

  // Where particle i is drawn, in window coordinates, with the current
  // transforms (for tools and tests).
  Vec2 GetParticleWorldPosition(size_t index) const;
  const ParticleEmitter& GetEmitter() const { return *emitter_; }

 public:
  ParticleSystem();
  ~ParticleSystem() override;

 private:
  bool InitWithConfig(const Config& config, Texture* texture);
  // The emitter's origin in the space of the position type.
  Vec2 CurrentOrigin() const;
  // Window offset of a particle born at `origin` relative to a grouped one.
  Vec2 OriginShift(Vec2 origin, const Affine& world) const;

  std::unique_ptr<ParticleEmitter> emitter_;
  RefPtr<Texture> texture_;
  BlendFunc blend_ = BlendFunc::AlphaNonPremultiplied();
  PositionType position_type_ = PositionType::kFree;
  bool auto_remove_ = false;
  bool y_flipped_ = false;
};

}  // namespace zk
