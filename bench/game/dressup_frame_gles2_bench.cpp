// The dress-up screen's steady frame on the GLES2 device of a headless EGL
// view (Mesa's llvmpipe here), wall time with glFinish, beside hand-written
// GL drawing the same quads: one upload, 32-bit indices, one call per run of
// equal material (the fewest the frame's order allows), the engine's own
// compiled programs for the custom ones with the uniform values the frame
// uses. Engine and reference alternate in every iteration. Counters
// engine_ms, gl_ms, engine_per_gl (aim: 1.1 at most), draw_calls and
// reference_calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/DressupView.h"
#include "Classes/LookState.h"
#include "bench/support/gl_reference.h"
#include "bench/support/pack_bench.h"
#include "bench/support/smoke_run.h"
#include "bench/support/trimmed_frame_bench.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/program_state.h"
#include "engine/render/shader_program.h"
#include "engine/render/texture.h"
#include "engine/view/egl/egl_view.h"

namespace {

// GL takes an offset into the bound buffer in a pointer's place.
const void* BufferOffset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

using Clock = std::chrono::steady_clock;
// The recorder's cover test and the reference's viewport and projection all use this size, so it
// has to equal the size of the window the engine draws into, or the two would fill different
// numbers of pixels.
constexpr int kWidth = 768, kHeight = 1024;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One frame as the renderer receives it, cut into runs of equal material
// under one clip; what an opaque whole-window picture hides is left out, as
// any renderer that knows its background covers everything would.
class FrameRecorder : public zk::Renderer {
 public:
  // first and count are in quads, not vertices or indices. clip is x, y, width and height in whole
  // pixels, and stays all zero when clipped is false.
  struct Run {
    zk::Material material;
    bool clipped;
    int clip[4];
    size_t first, count;
  };
  // Only the last run can grow, because merging with an earlier one would change the order in
  // which blended quads land. Materials A, A, B, A therefore give three runs, not two.
  void AddQuad(const zk::Quad& quad, const zk::Material& material) override {
    const float ax = quad.v[1].x - quad.v[0].x, ay = quad.v[1].y - quad.v[0].y;
    const float bx = quad.v[2].x - quad.v[0].x, by = quad.v[2].y - quad.v[0].y;
    // The cross product of the two edges leaving corner 0 is zero when they are parallel or one
    // has no length. Such a quad covers no pixels, and skipping it early also keeps it from
    // splitting a run.
    if (std::fabs(ax * by - ay * bx) < 1e-6f) return;
    // A quad drawn under a clip cannot count as covering the window, hence the test for an empty
    // stack. Both lists are cleared together because each run's first is an index into vertices.
    if (clips_.empty() && zk::HidesWholeTarget(quad, material, kWidth, kHeight)) {
      runs.clear();
      vertices.clear();
    }
    const bool clipped = !clips_.empty();
    // The order of the tests matters: back() needs a run to exist, and SameClip reads the top of
    // the clip stack, so it may be reached only when clipped is true.
    if (runs.empty() || !(runs.back().material == material) || runs.back().clipped != clipped ||
        (clipped && !SameClip(runs.back()))) {
      // The run starts at the quad about to be added: with 12 vertices stored, first is 3. Its
      // count starts at 0 because the increment below serves new and continued runs alike.
      Run run{material, clipped, {0, 0, 0, 0}, vertices.size() / 4, 0};
      if (clipped) {
        const zk::Rect& r = clips_.back();
        // Rounding outwards keeps partly covered edge pixels. A clip from 10.4 to 20.2 gives x =
        // 10 and width 21 - 10 = 11.
        const int x = static_cast<int>(std::floor(r.MinX()));
        const int y = static_cast<int>(std::floor(r.MinY()));
        run.clip[0] = x, run.clip[1] = y;
        run.clip[2] = static_cast<int>(std::ceil(r.MaxX())) - x;
        run.clip[3] = static_cast<int>(std::ceil(r.MaxY())) - y;
      }
      runs.push_back(run);
    }
    ++runs.back().count;
    vertices.insert(vertices.end(), quad.v, quad.v + 4);
  }
  // Each stored rectangle is already intersected with those around it, so the top of the stack
  // alone is the clip in force. Clips that don't overlap get size 0 instead of a negative one,
  // which glScissor would reject: 0 to 10 inside 20 to 30 gives x0 = 20, x1 = 10 and width 0.
  void PushClip(const zk::Rect& r) override {
    zk::Rect c = r;
    if (!clips_.empty()) {
      const zk::Rect& o = clips_.back();
      const float x0 = std::max(c.MinX(), o.MinX()), y0 = std::max(c.MinY(), o.MinY());
      const float x1 = std::min(c.MaxX(), o.MaxX()), y1 = std::min(c.MaxY(), o.MaxY());
      c = zk::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(c);
  }
  void PopClip() override {
    if (!clips_.empty()) clips_.pop_back();
  }

  std::vector<Run> runs;
  std::vector<zk::QuadVertex> vertices;

 private:
  // Compares whole pixels, so clips that differ only by a fraction share a run: left edges 10.2
  // and 10.7 both become 10. The rounding must stay the same as in AddQuad, and the clip stack
  // must not be empty.
  bool SameClip(const Run& run) const {
    const zk::Rect& r = clips_.back();
    const int x = static_cast<int>(std::floor(r.MinX()));
    const int y = static_cast<int>(std::floor(r.MinY()));
    return run.clip[0] == x && run.clip[1] == y &&
           run.clip[2] == static_cast<int>(std::ceil(r.MaxX())) - x &&
           run.clip[3] == static_cast<int>(std::ceil(r.MaxY())) - y;
  }
  std::vector<zk::Rect> clips_;
};

// Replays a recorded frame with plain GL calls.
class HandWrittenFrame {
 public:
  // Needs a current GL context. The frame is kept by reference, so it must outlive this object,
  // and its vertices must not grow afterwards because the vertex buffer is sized here.
  explicit HandWrittenFrame(const FrameRecorder& frame) : frame_(frame) {
    standard_ = gl_reference::CompileProgram();
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    zk::OrthoProjection(kWidth, kHeight, projection_);
    // Prepare copies the standard program, the white texture and the projection into each draw, so
    // all three must be set before this loop.
    for (const FrameRecorder::Run& run : frame.runs) draws_.push_back(Prepare(run));
    // One index list serves the whole frame, six per quad. 16-bit indices would reach only 65,536
    // vertices, or 16,384 quads; GLES2 takes 32-bit ones through the OES_element_index_uint
    // extension.
    const std::vector<GLuint> indices = gl_reference::QuadIndices(frame.vertices.size() / 4);
    glGenBuffers(1, &vertex_buffer_);
    glGenBuffers(1, &index_buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(zk::QuadVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
  }
  // Deletes only what the constructor made, with the context still current. The draws also hold
  // handles of the engine's textures and custom programs, which must be left alone.
  ~HandWrittenFrame() {
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteBuffers(1, &index_buffer_);
    glDeleteTextures(1, &white_);
    glDeleteProgram(standard_);
  }
  size_t Calls() const { return draws_.size(); }

  // Sets its state afresh each time, since the engine draws between two calls and leaves its own
  // state behind. Within the frame, state is sent only where it differs from the previous draw.
  void Draw() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    // glClear respects the scissor box, so a clip left on by the last draw would leave part of the
    // window uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(frame_.vertices.size() * sizeof(zk::QuadVertex)),
                    frame_.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    for (GLuint a : {0u, 1u, 2u}) glEnableVertexAttribArray(a);
    constexpr GLsizei stride = sizeof(zk::QuadVertex);
    // Locations 0, 1 and 2 are position, texture coordinates and colour, and the custom programs
    // must use the same ones. The position is read from offset 0, so it has to stay the first
    // member of QuadVertex.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(zk::QuadVertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          BufferOffset(offsetof(zk::QuadVertex, color)));
    const Prepared* previous = nullptr;
    for (const Prepared& d : draws_) {
      // A program keeps its uniform values, but the engine draws with the same custom programs
      // between frames, so a switch resends them all. Two neighbouring draws with one program
      // resend only if some value differs.
      if (!previous || previous->program != d.program) {
        glUseProgram(d.program);
        for (const Upload& u : d.uniforms) Send(u);
      } else if (previous->uniforms != d.uniforms) {
        for (const Upload& u : d.uniforms) Send(u);
      }
      if (!previous || previous->texture != d.texture) glBindTexture(GL_TEXTURE_2D, d.texture);
      if (!previous || previous->src != d.src || previous->dst != d.dst) {
        glBlendFunc(d.src, d.dst);
      }
      if (!previous || previous->clipped != d.clipped || previous->clip != d.clip) {
        if (d.clipped) {
          glEnable(GL_SCISSOR_TEST);
          glScissor(d.clip[0], d.clip[1], d.clip[2], d.clip[3]);
        } else {
          glDisable(GL_SCISSOR_TEST);
        }
      }
      // The offset is in bytes: a run with first 3 and count 2 draws 12 indices starting at byte 3
      // * 6 * 4 = 72.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count * 6), GL_UNSIGNED_INT,
                     BufferOffset(d.first * 6 * sizeof(GLuint)));
      previous = &d;
    }
    glFinish();
  }

 private:
  // Values are held as floats even for a sampler's texture unit, which Send converts back. The
  // defaulted comparison is what lets Draw compare whole uniform lists.
  struct Upload {
    GLint location;
    std::vector<float> values;
    bool is_int;
    bool operator==(const Upload&) const = default;
  };
  struct Prepared {
    GLuint program, texture;
    GLenum src, dst;
    bool clipped;
    std::vector<int> clip;
    std::vector<Upload> uniforms;
    size_t first, count;
  };

  static void Send(const Upload& u) {
    if (u.is_int) return glUniform1i(u.location, static_cast<GLint>(u.values[0]));
    // The number of floats alone picks the type, so four are always a vec4 and never a 2 x 2
    // matrix. Any other size is skipped, and GL ignores a location of -1.
    switch (u.values.size()) {
      case 1:
        return glUniform1fv(u.location, 1, u.values.data());
      case 2:
        return glUniform2fv(u.location, 1, u.values.data());
      case 3:
        return glUniform3fv(u.location, 1, u.values.data());
      case 4:
        return glUniform4fv(u.location, 1, u.values.data());
      case 9:
        return glUniformMatrix3fv(u.location, 1, GL_FALSE, u.values.data());
      case 16:
        return glUniformMatrix4fv(u.location, 1, GL_FALSE, u.values.data());
      default:
        return;
    }
  }

  // Runs once per run, before any timing, so Draw does no lookups by name. Uniform values are
  // copied here, and later changes to the program state do not reach the reference.
  Prepared Prepare(const FrameRecorder::Run& run) const {
    Prepared d{};
    d.texture = run.material.texture ? run.material.texture->GetHandle() : white_;
    d.src = run.material.blend.src;
    d.dst = run.material.blend.dst;
    d.clipped = run.clipped;
    d.clip.assign(run.clip, run.clip + 4);
    d.first = run.first;
    d.count = run.count;
    zk::ProgramState* state = run.material.program;
    if (!state || !state->GetProgram()) {
      d.program = standard_;
      d.uniforms.push_back({glGetUniformLocation(standard_, "u_projection"),
                            std::vector<float>(projection_, projection_ + 16), false});
      d.uniforms.push_back({glGetUniformLocation(standard_, "u_texture"), {0}, true});
      return d;
    }
    // A custom program of the game, compiled by the engine: the same
    // uniforms the engine uploads, read from the frame's program state.
    d.program = state->GetProgram()->GetHandle();
    d.uniforms.push_back({glGetUniformLocation(d.program, zk::kUniformMvpMatrix),
                          std::vector<float>(projection_, projection_ + 16), false});
    d.uniforms.push_back({glGetUniformLocation(d.program, zk::kUniformTexture), {0}, true});
    for (const std::string& name : state->GetUniformNames()) {
      // A name without a value is left out, and the program keeps what it already holds for it.
      if (std::optional<std::vector<float>> value = state->GetUniformValue(name)) {
        d.uniforms.push_back({glGetUniformLocation(d.program, name.c_str()), *value, false});
      }
    }
    return d;
  }

  const FrameRecorder& frame_;
  GLuint standard_ = 0, white_ = 0, vertex_buffer_ = 0, index_buffer_ = 0;
  float projection_[16];
  std::vector<Prepared> draws_;
};

// The dress-up screen of an empty look, as a player first sees it.
zk::Scene* DressupOfAnEmptyLook() {
  // The reset has to come before createScene, so that the scene is built from the empty look.
  ResetLook();
  return DressupView::createScene();
}

// Records the scene once, then times the engine and the replay in turn. The loop only visits the
// scene and never advances it, so the recorded quads remain the frame the engine draws.
void SteadyFrameGles2(benchmark::State& state) {
  const trimmed_frame_bench::SteadyScreen screen =
      trimmed_frame_bench::StartSteadyScreen(state, DressupOfAnEmptyLook);
  if (!screen.view) return;
  zk::EglView* view = screen.view;
  zk::Scene* scene = screen.scene;

  {
    FrameRecorder recorder;
    scene->Visit(recorder, zk::Affine::Identity(), false);
    HandWrittenFrame reference(recorder);
    auto& device = static_cast<zk::gl::GlDevice&>(*view->GetDevice());
    // Building the reference bound buffers and textures by direct GL calls the device did not see.
    // Without this it could skip a bind it believes is still in place; the same holds after each
    // Draw below.
    device.ForgetCachedState();
    zk::BatchRenderer& renderer = view->GetBatchRenderer();
    double engine_ms = 0, gl_ms = 0;
    for (auto _ : state) {
      Clock::time_point start = Clock::now();
      renderer.BeginFrame();
      scene->Visit(renderer, zk::Affine::Identity(), false);
      renderer.EndFrame();
      // Waits for the queued drawing, so that the engine's work is counted here and does not spill
      // into the reference's time.
      glFinish();
      const double engine = MsSince(start);
      start = Clock::now();
      reference.Draw();
      gl_ms += MsSince(start);
      device.ForgetCachedState();
      engine_ms += engine;
      // The benchmark's own time is the engine's alone, in seconds: 12 ms is passed as 0.012.
      state.SetIterationTime(engine / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine_ms / n;
    state.counters["gl_ms"] = gl_ms / n;
    // Both totals cover the same iterations, so their ratio equals the ratio of the means: 22 ms
    // against 20 ms gives 1.1.
    state.counters["engine_per_gl"] = engine_ms / gl_ms;
    state.counters["draw_calls"] = renderer.DrawCalls();
    state.counters["reference_calls"] = static_cast<double>(reference.Calls());
    state.counters["quads"] = renderer.QuadsDrawn();
    state.counters["quads_hidden"] = renderer.QuadsHidden();
    state.SetLabel("gles2");
  }  // the reference's GL objects go while the view's context is current
  pack_bench::Finish();
}

BENCHMARK(SteadyFrameGles2)
    ->Name("DressupView_Frame_Gles2_BesideHandWrittenGl")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(zk::bench::MinTime(1))
    ->Repetitions(zk::bench::Times(3));

// Drawing only the visible part of each picture beside drawing them whole
// (bench/support/trimmed_frame_bench.h).
void DressupTrimmedBesideWholeQuads(benchmark::State& state) {
  // Passes createScene directly, without the reset used above, so the look is taken as it stands.
  trimmed_frame_bench::TrimmedBesideWholeQuads(state, &DressupView::createScene);
}
BENCHMARK(DressupTrimmedBesideWholeQuads)
    ->Name("DressupView_Frame_Gles2_TrimmedBesideWholeQuads")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(zk::bench::MinTime(1))
    ->Repetitions(zk::bench::Times(5));

}  // namespace
