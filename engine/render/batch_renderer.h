// The renderer the scene graph draws into: quads arrive in window pixels and
// consecutive quads of one material and clip share a draw call. Draws are
// held until a flush (a target change, a custom draw, the frame's end) and
// then sent with one vertex upload; a clip change only starts a new draw, so
// an opaque panel drawn after a clipped list still hides the background
// drawn before it. An opaque picture covering the whole target drops the
// held draws it hides, and what opaque quads drawn later cover of the other
// held quads is cut away before the upload (cover_culling.h); a cover drawn
// under a clip hides only what lies inside the clip.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/renderer.h"
#include "engine/render/cover_culling.h"
#include "engine/render/render_device.h"

namespace zk {

class ShaderProgram;
class Texture;

class BatchRenderer : public Renderer {
 public:
  explicit BatchRenderer(std::shared_ptr<RenderDevice> device, Size surface_size);
  ~BatchRenderer() override;

  void BeginFrame() override;
  void EndFrame() override;
  void AddQuad(const Quad& quad, const Material& material) override;
  void Flush() override;
  void PushClip(const Rect& window_rect) override;
  void PopClip() override;
  uint32_t DrawCalls() const override { return draw_calls_; }
  uint32_t QuadsDrawn() const override { return quads_drawn_; }
  // Quads of this frame that were not sent because later opaque quads
  // covered all of them.
  uint32_t QuadsHidden() const { return quads_hidden_; }

  // Off: held quads are sent whole however much later opaque quads cover
  // (only whole-target covers still drop them). Only to compare what
  // culling saves; on by default.
  void SetCullCovered(bool on) { cull_covered_ = on; }
  bool CullsCovered() const { return cull_covered_; }

  void SetSurfaceSize(Size size);
  Size GetSurfaceSize() const { return surface_; }
  void SetClearColor(Color4F color) { clear_color_ = color; }
  RenderDevice& GetDevice() { return *device_; }

  // Draws into an off-screen target (0: the surface) of the given size until
  // the matching PopTarget; both flush first.
  void PushTarget(uint32_t target, int width, int height);
  void PopTarget();

  // The context was recreated: the renderer's own texture is made anew on
  // its next use.
  void OnContextRecreated() { white_ = 0; }

 private:
  struct TargetState {
    uint32_t target;
    int width, height;
  };
  struct Batch {
    Material material;
    size_t first_quad;
    size_t quad_count;
    int clip;  // index into held_clips_, or kNoClip
  };
  static constexpr int kNoClip = -1;
  void Bind(const TargetState& state);
  void DrawBatch(const Batch& batch);
  // Replaces the held quads by what of them still shows.
  void CullHeld();
  // The scissor of held clip `clip` (or none) on the device, if not already.
  void ApplyClip(int clip);
  // Starts a held clip for the quads that follow: the innermost pushed one.
  void HoldCurrentClip();
  uint32_t WhiteTexture();

  std::shared_ptr<RenderDevice> device_;
  Size surface_;
  Color4F clear_color_{0, 0, 0, 1};
  std::vector<TargetState> targets_;
  std::vector<Rect> clips_;                       // intersected as pushed; the last applies
  std::vector<WindowBox> held_clips_;             // the scissor boxes the held batches use
  int current_clip_ = kNoClip;                    // of the quads added now
  int applied_clip_ = kNoClip;                    // on the device
  bool scissor_known_ = false;                    // whether applied_clip_ is what the device has
  std::vector<QuadVertex> vertices_;              // held quads, reused frame after frame
  std::vector<Batch> batches_;                    // held draws; the last one still grows
  std::vector<std::optional<WindowBox>> covers_;  // per held quad
  bool holds_cover_ = false;                      // some held quad after the first covers
  bool cull_covered_ = true;
  std::vector<Quad> held_quads_;  // reused by the culling
  std::vector<ShownPart> shown_;
  uint32_t white_ = 0;
  uint32_t draw_calls_ = 0;
  uint32_t quads_drawn_ = 0;
  uint32_t quads_hidden_ = 0;
};

// Whether `quad` drawn with `material` replaces every pixel of a
// width x height target: an opaque picture, full opacity, a program that
// keeps alpha, a blend that lets an opaque source replace the destination,
// and an axis-aligned quad reaching past every edge.
bool HidesWholeTarget(const Quad& quad, const Material& material, int width, int height);

// Column-major orthographic projection of a width x height pixel area.
void OrthoProjection(float width, float height, float out[16]);

}  // namespace zk
