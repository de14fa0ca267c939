#include "skeleton/timeline.h"

#include <algorithm>
#include <cmath>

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

// The curve parameter at `time` (Newton steps from `s`).
float SolveBezierTime(float t0, float cx1, float cx2, float t1, float time, float s) {
  // Newton steps kept inside a shrinking bracket: x(s) is monotonic here.
  float lo = 0, hi = 1;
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

}  // namespace

float SampleBezierFrom(float t0, float v0, const Curve::Bezier& b, float t1, float v1, float time,
                       float s) {
  if (!(t1 > t0)) return v1;
  const float cx1 = std::clamp(b.cx1, t0, t1);
  const float cx2 = std::clamp(b.cx2, t0, t1);
  return Cubic(v0, b.cy1, b.cy2, v1, SolveBezierTime(t0, cx1, cx2, t1, time, s));
}

float SampleBezier(float t0, float v0, const Curve::Bezier& b, float t1, float v1, float time) {
  if (!(t1 > t0)) return v1;
  return SampleBezierFrom(t0, v0, b, t1, v1, time, (time - t0) / (t1 - t0));
}

void CurveTimeline::AddKey(float time, const float* values) {
  times_.push_back(time);
  values_.insert(values_.end(), values, values + channels_);
  curves_.emplace_back();
}

void CurveTimeline::PrepareCurves() {
  for (size_t i = 0; i + 1 < times_.size(); ++i) {
    Curve& curve = curves_[i];
    curve.prepared = false;
    const float t0 = times_[i], t1 = times_[i + 1];
    if (curve.kind != CurveKind::kBezier || !(t1 > t0)) continue;
    for (int c = 0; c < channels_; ++c) {
      const Curve::Bezier& b = curve.bezier[static_cast<size_t>(c)];
      const float cx1 = std::clamp(b.cx1, t0, t1), cx2 = std::clamp(b.cx2, t0, t1);
      for (int k = 0; k <= Curve::kGuesses; ++k) {
        const float f = static_cast<float>(k) / Curve::kGuesses;
        curve.guesses[static_cast<size_t>(c)][static_cast<size_t>(k)] =
            SolveBezierTime(t0, cx1, cx2, t1, t0 + f * (t1 - t0), f);
      }
    }
    curve.prepared = true;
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
  if (curve.kind == CurveKind::kBezier) {
    if (!curve.prepared || !(t1 > t0)) {
      for (size_t c = 0; c < n; ++c)
        out[c] = SampleBezier(t0, a[c], curve.bezier[c], t1, b[c], time);
      return true;
    }
    // Start from the prepared parameters either side of `time`.
    const float u = std::clamp((time - t0) / (t1 - t0), 0.0f, 1.0f) * Curve::kGuesses;
    const size_t k = std::min(static_cast<size_t>(u), static_cast<size_t>(Curve::kGuesses - 1));
    const float f = u - static_cast<float>(k);
    for (size_t c = 0; c < n; ++c) {
      const auto& g = curve.guesses[c];
      out[c] =
          SampleBezierFrom(t0, a[c], curve.bezier[c], t1, b[c], time, g[k] + (g[k + 1] - g[k]) * f);
    }
    return true;
  }
  const float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
  for (size_t c = 0; c < n; ++c) out[c] = a[c] + (b[c] - a[c]) * f;
  return true;
}

}  // namespace zk::skel
