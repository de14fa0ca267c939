#include "skeleton/timeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zk::skel {

namespace {

float Cubic(float p0, float p1, float p2, float p3, float s) {
  const float r = 1 - s;
  return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}

float CubicSlope(float p0, float p1, float p2, float p3, float s) {
  const float r = 1 - s;
  return 3 * r * r * (p1 - p0) + 6 * r * s * (p2 - p1) + 3 * s * s * (p3 - p2);
}

// The curve parameter at `time`.
float SolveBezierTime(float t0, float cx1, float cx2, float t1, float time) {
  // Newton steps kept inside a shrinking bracket: x(s) is monotonic here.
  float lo = 0, hi = 1, s = (time - t0) / (t1 - t0);
  for (int i = 0; i < 24; ++i) {
    const float x = Cubic(t0, cx1, cx2, t1, s) - time;
    if (std::fabs(x) < 1e-6f * (t1 - t0)) break;
    if (x > 0)
      hi = s;
    else
      lo = s;
    const float slope = CubicSlope(t0, cx1, cx2, t1, s);
    float next = slope != 0 ? s - x / slope : lo - 1;
    if (!(next > lo && next < hi)) next = (lo + hi) / 2;
    s = next;
  }
  return s;
}

// Fills one channel's pieces, four coefficients each; false when they would
// stray from the curve (a control point on a key's time makes the curve
// start vertically).
bool PreparePieces(float t0, float v0, const Curve::Bezier& b, float t1, float v1, float* pieces) {
  const float cx1 = std::clamp(b.cx1, t0, t1), cx2 = std::clamp(b.cx2, t0, t1);
  const float span = t1 - t0, piece = span / Curve::kPieces;
  // The curve's value and slope (per piece length) where each piece starts,
  // then where the last one ends.
  std::array<float, Curve::kPieces + 1> value{}, slope{};
  for (size_t k = 0; k < value.size(); ++k) {
    const float s =
        SolveBezierTime(t0, cx1, cx2, t1, t0 + span * static_cast<float>(k) / Curve::kPieces);
    const float dx = CubicSlope(t0, cx1, cx2, t1, s);
    if (!(dx > 1e-3f * span)) return false;
    value[k] = Cubic(v0, b.cy1, b.cy2, v1, s);
    slope[k] = CubicSlope(v0, b.cy1, b.cy2, v1, s) / dx * piece;
  }
  // The cubic through both ends with both slopes (Hermite's), as a polynomial.
  for (size_t k = 0; k < static_cast<size_t>(Curve::kPieces); ++k) {
    const float y0 = value[k], m0 = slope[k], y1 = value[k + 1], m1 = slope[k + 1];
    float* c = pieces + 4 * k;
    c[0] = y0;
    c[1] = m0;
    c[2] = 3 * (y1 - y0) - 2 * m0 - m1;
    c[3] = 2 * (y0 - y1) + m0 + m1;
  }
  const float tolerance = Curve::kPieceTolerance * std::max({1.0f, std::fabs(v0), std::fabs(v1),
                                                             std::fabs(b.cy1), std::fabs(b.cy2)});
  for (int k = 0; k < Curve::kPieces; ++k) {
    const float* c = pieces + 4 * static_cast<size_t>(k);
    for (float f : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      const float exact = SampleBezier(t0, v0, b, t1, v1, t0 + (static_cast<float>(k) + f) * piece);
      if (!(std::fabs(CubicPiece(c, f) - exact) <= tolerance)) return false;
    }
  }
  return true;
}

}  // namespace

float SampleBezier(float t0, float v0, const Curve::Bezier& b, float t1, float v1, float time) {
  if (!(t1 > t0)) return v1;
  const float cx1 = std::clamp(b.cx1, t0, t1);
  const float cx2 = std::clamp(b.cx2, t0, t1);
  return Cubic(v0, b.cy1, b.cy2, v1, SolveBezierTime(t0, cx1, cx2, t1, time));
}

void CurveTimeline::AddKey(float time, const float* values) {
  times_.push_back(time);
  values_.insert(values_.end(), values, values + channels_);
  curves_.emplace_back();
}

void CurveTimeline::PrepareCurves() {
  constexpr size_t kPerChannel = 4 * static_cast<size_t>(Curve::kPieces);
  const size_t n = static_cast<size_t>(channels_);
  pieces_.clear();
  for (size_t i = 0; i + 1 < times_.size(); ++i) {
    Curve& curve = curves_[i];
    curve.pieces = -1;
    const float t0 = times_[i], t1 = times_[i + 1];
    if (curve.kind != CurveKind::kBezier || !(t1 > t0)) continue;
    const size_t at = pieces_.size();
    pieces_.resize(at + n * kPerChannel);
    bool ready = true;
    for (size_t c = 0; c < n && ready; ++c) {
      ready = PreparePieces(t0, values_[i * n + c], curve.bezier[c], t1, values_[(i + 1) * n + c],
                            &pieces_[at + c * kPerChannel]);
    }
    if (ready) {
      curve.pieces = static_cast<int>(at);
    } else {
      pieces_.resize(at);
    }
  }
}

bool CurveTimeline::Seek(float time, KeyCursor& cursor) const {
  if (times_.empty() || time < times_.front()) return false;
  const size_t n = static_cast<size_t>(channels_);
  const size_t i = KeyAtOrBefore(times_.data(), times_.size(), time, cursor.key);
  const float* a = &values_[i * n];
  cursor.from = times_[i];
  cursor.mode = KeyCursor::kLinear;
  cursor.scale = 0;
  std::copy(a, a + n, cursor.base.begin());
  std::fill(cursor.slope.begin(), cursor.slope.end(), 0.0f);
  if (i + 1 == times_.size()) {
    // Held from the last key on; a time that is not a number is held without
    // covering it, so it is looked up again (and held again) every time.
    cursor.until = std::numeric_limits<float>::infinity();
    return true;
  }
  // The next key is later than `time` (the search found the last key at or
  // before it), so the stretch is never empty.
  const Curve& curve = curves_[i];
  const float* b = &values_[(i + 1) * n];
  cursor.until = times_[i + 1];
  if (curve.kind == CurveKind::kStepped) return true;
  cursor.scale = 1 / (cursor.until - cursor.from);
  if (curve.pieces >= 0) {
    cursor.mode = KeyCursor::kPieces;
    cursor.scale *= Curve::kPieces;
    cursor.pieces = &pieces_[static_cast<size_t>(curve.pieces)];
  } else if (curve.kind == CurveKind::kBezier) {
    cursor.mode = KeyCursor::kSolve;
  } else {
    for (size_t c = 0; c < n; ++c) cursor.slope[c] = b[c] - a[c];
  }
  return true;
}

void CurveTimeline::SampleSolved(float time, const KeyCursor& cursor, float* out) const {
  const Curve& curve = curves_[cursor.key];
  const float* a = KeyValues(cursor.key);
  const float* b = KeyValues(cursor.key + 1);
  for (size_t c = 0; c < static_cast<size_t>(channels_); ++c) {
    out[c] = SampleBezier(cursor.from, a[c], curve.bezier[c], cursor.until, b[c], time);
  }
}

}  // namespace zk::skel
