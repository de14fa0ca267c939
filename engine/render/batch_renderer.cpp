/*
 * Collects quads into batches and sends them to the device with one upload per flush. BeginFrame
 * resets the state and clears the surface, AddQuad extends the last batch or starts a new one, and
 * Flush culls, uploads and draws; it also runs at the frame's end and before a target change.
 * Batches name their clip by its index in held_clips_, so that list may be rebuilt only once the
 * held draws are gone. The vertex, batch and cover lists describe the same quads and are emptied
 * together.
 */
#include "engine/render/batch_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/program_cache.h"
#include "engine/render/program_state.h"
#include "engine/render/texture.h"

namespace zk {

namespace {
bool ReachesEveryEdge(const WindowBox& box, int width, int height) {
  return box.x0 <= 0 && box.y0 <= 0 && box.x1 >= static_cast<float>(width) &&
         box.y1 >= static_cast<float>(height);
}
}  // namespace

bool HidesWholeTarget(const Quad& quad, const Material& material, int width, int height) {
  const std::optional<WindowBox> cover = OpaqueCover(quad, material, nullptr, 0);
  return cover && ReachesEveryEdge(*cover, width, height);
}

// Maps x = 0 to -1 and x = width to 1, and y likewise: with width 800, x = 400 gives 400 * 2 / 800
// - 1 = 0. Elements 12 and 13 hold the shift by -1.
void OrthoProjection(float width, float height, float out[16]) {
  for (int i = 0; i < 16; ++i) out[i] = 0;
  out[0] = 2.0f / width;
  out[5] = 2.0f / height;
  out[10] = -1.0f;
  out[12] = -1.0f;
  out[13] = -1.0f;
  out[15] = 1.0f;
}

BatchRenderer::BatchRenderer(std::shared_ptr<RenderDevice> device, Size surface_size)
    : device_(std::move(device)), surface_(surface_size) {
  // The first entry is the surface itself. It is never popped, so front() and back() are valid at
  // any time.
  targets_.push_back(
      {0, static_cast<int>(surface_size.width), static_cast<int>(surface_size.height)});
}

BatchRenderer::~BatchRenderer() {
  if (white_) device_->DeleteTexture(white_);
}

void BatchRenderer::SetSurfaceSize(Size size) {
  surface_ = size;
  targets_.front() = {0, static_cast<int>(size.width), static_cast<int>(size.height)};
}

uint32_t BatchRenderer::WhiteTexture() {
  if (!white_) {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = device_->CreateTexture(1, 1, white);
  }
  return white_;
}

void BatchRenderer::Bind(const TargetState& state) {
  device_->BindTarget(state.target);
  device_->SetViewport(0, 0, state.width, state.height);
}

void BatchRenderer::BeginFrame() {
  draw_calls_ = 0;
  quads_drawn_ = 0;
  quads_hidden_ = 0;
  vertices_.clear();
  batches_.clear();
  covers_.clear();
  holds_cover_ = false;
  targets_.resize(1);
  clips_.clear();
  held_clips_.clear();
  current_clip_ = kNoClip;
  // Forgetting the device's scissor makes the next ApplyClip send its call even when applied_clip_
  // already says kNoClip.
  scissor_known_ = false;
  ApplyClip(kNoClip);
  Bind(targets_.front());
  device_->Clear(clear_color_);
}

void BatchRenderer::PushClip(const Rect& window_rect) {
  Rect r = window_rect;
  if (!clips_.empty()) {
    const Rect& outer = clips_.back();
    const float x0 = std::max(r.MinX(), outer.MinX()), y0 = std::max(r.MinY(), outer.MinY());
    const float x1 = std::min(r.MaxX(), outer.MaxX()), y1 = std::min(r.MaxY(), outer.MaxY());
    // An outer clip over x 0 to 100 and an inner one over 80 to 150 leave 80 to 100, a width of
    // 20. With an inner clip over 150 to 200 the difference is -50, and the floor of 0 makes it an
    // empty clip instead of a negative one.
    r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  clips_.push_back(r);
  HoldCurrentClip();
}

void BatchRenderer::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  HoldCurrentClip();
}

void BatchRenderer::HoldCurrentClip() {
  if (clips_.empty()) {
    current_clip_ = kNoClip;
    return;
  }
  const WindowBox box = ScissorBox(clips_.back());
  // Keeping the index for an unchanged box lets the next quads join the current batch. Only the
  // current box is compared, so returning to an earlier one adds a new entry.
  if (current_clip_ != kNoClip && held_clips_[static_cast<size_t>(current_clip_)] == box) return;
  held_clips_.push_back(box);
  current_clip_ = static_cast<int>(held_clips_.size() - 1);
}

void BatchRenderer::ApplyClip(int clip) {
  if (scissor_known_ && clip == applied_clip_) return;
  scissor_known_ = true;
  applied_clip_ = clip;
  if (clip == kNoClip) {
    device_->SetScissor(false, 0, 0, 0, 0);
    return;
  }
  const WindowBox& b = held_clips_[static_cast<size_t>(clip)];
  device_->SetScissor(true, static_cast<int>(b.x0), static_cast<int>(b.y0),
                      static_cast<int>(b.x1 - b.x0), static_cast<int>(b.y1 - b.y0));
}

void BatchRenderer::EndFrame() {
  Flush();
}

void BatchRenderer::AddQuad(const Quad& quad, const Material& material) {
  // Twice the signed area of the parallelogram spanned at bottom-left.
  const float ax = quad.v[1].x - quad.v[0].x, ay = quad.v[1].y - quad.v[0].y;
  const float bx = quad.v[2].x - quad.v[0].x, by = quad.v[2].y - quad.v[0].y;
  // A quad squeezed to almost no area is dropped here, before it can start a batch or count as a
  // cover.
  if (std::fabs(ax * by - ay * bx) < 1e-6f) return;
  // Held draws go to the current target under the current clip, so with no
  // clip a quad covering the whole target hides them all.
  const bool may_hide_all = !vertices_.empty() && clips_.empty();
  std::optional<WindowBox> cover;
  if (cull_covered_ || may_hide_all) cover = OpaqueCover(quad, material, device_.get(), 0);
  if (may_hide_all && cover) {
    const TargetState& target = targets_.back();
    if (ReachesEveryEdge(*cover, target.width, target.height)) {
      quads_hidden_ += static_cast<uint32_t>(vertices_.size() / 4);
      vertices_.clear();
      batches_.clear();
      covers_.clear();
      holds_cover_ = false;
    }
  }
  if (cull_covered_) {
    cover = HeldCover(cover, current_clip_ == kNoClip
                                 ? nullptr
                                 : &held_clips_[static_cast<size_t>(current_clip_)]);
    // An entry is added even without a cover, to keep covers_ in step with the held quads. The
    // first quad's cover has nothing held before it to hide, hence the size test below.
    covers_.push_back(cover);
    holds_cover_ = holds_cover_ || (cover && covers_.size() > 1);
  }
  const size_t first = vertices_.size() / 4;
  if (batches_.empty() || !(batches_.back().material == material) ||
      batches_.back().clip != current_clip_) {
    batches_.push_back({material, first, 0, current_clip_});
  }
  ++batches_.back().quad_count;
  vertices_.insert(vertices_.end(), quad.v, quad.v + 4);
}

void BatchRenderer::Flush() {
  if (!vertices_.empty()) {
    // If SetCullCovered was switched while quads were held, covers_ has fewer entries than there
    // are quads. The indices would not match, so culling is skipped for this flush.
    if (holds_cover_ && covers_.size() == vertices_.size() / 4) CullHeld();
    device_->SetQuadVertices(vertices_.data(), vertices_.size() / 4);
    for (const Batch& batch : batches_) DrawBatch(batch);
    vertices_.clear();
    batches_.clear();
    covers_.clear();
    holds_cover_ = false;
  }
  // What draws next (a custom draw, the quads after the flush) does so under
  // the clip pushed now; only that one stays held.
  if (current_clip_ != kNoClip) {
    // This must be a copy, since assign() replaces the element it is read from.
    const WindowBox box = held_clips_[static_cast<size_t>(current_clip_)];
    held_clips_.assign(1, box);
    current_clip_ = 0;
  } else {
    held_clips_.clear();
  }
  scissor_known_ = false;  // the indices changed
  ApplyClip(current_clip_);
}

void BatchRenderer::CullHeld() {
  const size_t count = vertices_.size() / 4;
  held_quads_.resize(count);
  for (size_t q = 0; q < count; ++q) std::copy_n(&vertices_[q * 4], 4, held_quads_[q].v);
  shown_.clear();
  quads_hidden_ += static_cast<uint32_t>(CullCovered(held_quads_, covers_, &shown_));
  // Which batch each held quad belongs to, before the batches are rebuilt.
  std::vector<Batch> held;
  held.swap(batches_);
  std::vector<uint32_t> batch_of(count);
  for (size_t b = 0; b < held.size(); ++b) {
    // Batches of 3 and 2 quads give batch_of the values 0, 0, 0, 1, 1.
    std::fill_n(batch_of.begin() + static_cast<ptrdiff_t>(held[b].first_quad), held[b].quad_count,
                static_cast<uint32_t>(b));
  }
  vertices_.clear();
  for (const ShownPart& part : shown_) {
    // Each part carries the index of the quad it was cut from, which leads back to that quad's
    // material and clip.
    const Batch& from = held[batch_of[part.source]];
    // Quads gone from between two draws of one material and clip join them.
    if (batches_.empty() || !(batches_.back().material == from.material) ||
        batches_.back().clip != from.clip) {
      batches_.push_back({from.material, vertices_.size() / 4, 0, from.clip});
    }
    ++batches_.back().quad_count;
    vertices_.insert(vertices_.end(), part.quad.v, part.quad.v + 4);
  }
}

void BatchRenderer::DrawBatch(const Batch& batch) {
  const Material& material = batch.material;
  ShaderProgram* program = nullptr;
  if (material.program) program = material.program->GetProgram();
  // A program or texture of another device (a view that is gone) cannot draw here.
  if (program && program->GetDevice() != device_.get()) program = nullptr;
  if (!program) program = ProgramCache::Get().GetStandardProgram();
  uint32_t texture = WhiteTexture();
  // A material without a texture draws with the white one, while a texture of another device gives
  // 0, and the whole batch is then skipped without being counted.
  if (material.texture) {
    texture = material.texture->GetDevice() == device_.get() ? material.texture->GetHandle() : 0;
  }
  if (!program || program->GetDevice() != device_.get() || texture == 0) return;
  const TargetState& target = targets_.back();
  float projection[16];
  OrthoProjection(static_cast<float>(target.width), static_cast<float>(target.height), projection);
  ApplyClip(batch.clip);
  program->Use();
  program->SetUniformMatrix4(program->GetUniform(kUniformMvpMatrix), projection);
  program->SetUniformInt(program->GetUniform(kUniformTexture), 0);
  // The material's own uniforms belong to its own program, so they are left out when the standard
  // program has taken its place.
  if (material.program && material.program->GetProgram() == program) material.program->Apply();
  device_->SetBlend(material.blend);
  device_->DrawQuadRange(texture, batch.first_quad, batch.quad_count);
  ++draw_calls_;
  quads_drawn_ += static_cast<uint32_t>(batch.quad_count);
}

void BatchRenderer::PushTarget(uint32_t target, int width, int height) {
  // DrawBatch takes the projection from targets_.back(), so the held quads have to go out before
  // the stack changes; later they would be drawn into the wrong target at the wrong size.
  Flush();
  targets_.push_back({target, width, height});
  Bind(targets_.back());
}

void BatchRenderer::PopTarget() {
  Flush();
  // An unmatched pop leaves the surface in place and merely binds it again.
  if (targets_.size() > 1) targets_.pop_back();
  Bind(targets_.back());
}

}  // namespace zk
