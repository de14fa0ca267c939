#include "skeleton/timeline.h"

#include <algorithm>
#include <cmath>

namespace zk::skel {

namespace {

// A prepared curve keeps, per channel, its samples and then as many slopes.
constexpr size_t kPerChannel = size_t{2} * (Curve::kPieces + 1);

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

// The cubic Hermite piece through (0, y0) and (1, y1) with slopes m0, m1
// (per piece length), at f in [0, 1].
float Hermite(float y0, float m0, float y1, float m1, float f) {
  const float f2 = f * f, f3 = f2 * f;
  return (2 * f3 - 3 * f2 + 1) * y0 + (f3 - 2 * f2 + f) * m0 + (-2 * f3 + 3 * f2) * y1 +
         (f3 - f2) * m1;
}

// Fills one channel's pieces; false when they would stray from the curve
// (a control point on a key's time makes the curve start vertically).
bool PreparePieces(float t0, float v0, const Curve::Bezier& b, float t1, float v1, float* value,
                   float* slope) {
  const float cx1 = std::clamp(b.cx1, t0, t1), cx2 = std::clamp(b.cx2, t0, t1);
  const float span = t1 - t0, piece = span / Curve::kPieces;
  for (int k = 0; k <= Curve::kPieces; ++k) {
    const float s = SolveBezierTime(t0, cx1, cx2, t1, t0 + span * k / Curve::kPieces);
    const float dx = CubicSlope(t0, cx1, cx2, t1, s);
    if (!(dx > 1e-3f * span)) return false;
    value[k] = Cubic(v0, b.cy1, b.cy2, v1, s);
    slope[k] = CubicSlope(v0, b.cy1, b.cy2, v1, s) / dx * piece;
  }
  const float tolerance = Curve::kPieceTolerance * std::max({1.0f, std::fabs(v0), std::fabs(v1),
                                                             std::fabs(b.cy1), std::fabs(b.cy2)});
  for (int k = 0; k < Curve::kPieces; ++k) {
    const int i = k;
    for (float f : {0.25f, 0.5f, 0.75f}) {
      const float exact = SampleBezier(t0, v0, b, t1, v1, t0 + (static_cast<float>(k) + f) * piece);
      const float pieced = Hermite(value[i], slope[i], value[i + 1], slope[i + 1], f);
      if (!(std::fabs(pieced - exact) <= tolerance)) return false;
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
      float* value = &pieces_[at + c * kPerChannel];
      ready = PreparePieces(t0, values_[i * n + c], curve.bezier[c], t1, values_[(i + 1) * n + c],
                            value, value + Curve::kPieces + 1);
    }
    if (ready) {
      curve.pieces = static_cast<int>(at);
    } else {
      pieces_.resize(at);
    }
  }
}

bool CurveTimeline::Sample(float time, float* out) const {
  if (times_.empty() || time < times_.front()) return false;
  const size_t n = static_cast<size_t>(channels_);
  // Index of the last key at or before `time`.
  const size_t i =
      static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin()) -
      1;
  const float* a = &values_[i * n];
  if (i + 1 == times_.size() || curves_[i].kind == CurveKind::kStepped) {
    std::copy(a, a + n, out);
    return true;
  }
  const float* b = &values_[(i + 1) * n];
  const float t0 = times_[i], t1 = times_[i + 1];
  const Curve& curve = curves_[i];
  if (curve.pieces >= 0) {
    const float u = std::clamp((time - t0) / (t1 - t0), 0.0f, 1.0f) * Curve::kPieces;
    const size_t k = std::min(static_cast<size_t>(u), static_cast<size_t>(Curve::kPieces - 1));
    const float f = u - static_cast<float>(k);
    const float* y = &pieces_[static_cast<size_t>(curve.pieces)];
    for (size_t c = 0; c < n; ++c, y += kPerChannel) {
      const float* m = y + Curve::kPieces + 1;
      out[c] = Hermite(y[k], m[k], y[k + 1], m[k + 1], f);
    }
    return true;
  }
  if (curve.kind == CurveKind::kBezier) {
    for (size_t c = 0; c < n; ++c) out[c] = SampleBezier(t0, a[c], curve.bezier[c], t1, b[c], time);
    return true;
  }
  const float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
  for (size_t c = 0; c < n; ++c) out[c] = a[c] + (b[c] - a[c]) * f;
  return true;
}

}  // namespace zk::skel
