// What of the held quads still shows once the opaque quads drawn after them
// are known. A pixel an opaque quad covers ends up that quad's colour
// whatever was drawn there before, so earlier quads lose the parts under it:
// an unturned quad is cut into the few rectangles around each cover (same
// texture coordinates at every pixel, same edges where they meet the cover),
// any other quad goes only when a cover holds all of it. The renderer culls
// each flush this way and the scene dump counts what is left.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/renderer.h"

namespace zk {

class RenderDevice;

// A window-pixel rectangle by its edges (exact: no origin plus size).
struct WindowBox {
  float x0, y0, x1, y1;
  bool operator==(const WindowBox&) const = default;
};

// The pixels a clip rectangle lets through: the scissor box reaches out to
// whole pixels.
WindowBox ScissorBox(const Rect& clip);

// Covers smaller than this many window pixels hide too little to be worth
// the cutting.
inline constexpr float kMinCoverPixels = 32 * 32;

// What a held quad's `cover` hides: only what lies inside `scissor` when the
// quad is drawn under a clip (null: none), and nothing when too small to be
// worth the cutting.
std::optional<WindowBox> HeldCover(std::optional<WindowBox> cover, const WindowBox* scissor);

// Where `quad` drawn with `material` replaces every pixel it covers: an
// unturned quad at full opacity, a program that keeps alpha, a blend that
// lets an opaque source replace the destination, and a texture that is
// opaque wherever the quad samples it (of `device`, unless that is null);
// at least `min_pixels` large.
std::optional<WindowBox> OpaqueCover(const Quad& quad, const Material& material,
                                     const RenderDevice* device,
                                     float min_pixels = kMinCoverPixels);

// One quad that shows, and the index of the held quad it is (part of).
struct ShownPart {
  Quad quad;
  uint32_t source;
};

// `quads` in draw order, `covers` the cover of each (or none). Appends to
// `shown`, in draw order, what still shows of every quad: itself untouched
// when nothing later covers it, the pieces around later covers, or nothing.
// Returns how many quads went whole.
size_t CullCovered(std::span<const Quad> quads, std::span<const std::optional<WindowBox>> covers,
                   std::vector<ShownPart>* shown);

}  // namespace zk
