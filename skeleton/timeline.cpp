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

}  // namespace

float SampleBezier(float t0, float v0, const Curve::Bezier& b, float t1, float v1, float time) {
  if (!(t1 > t0)) return v1;
  const float cx1 = std::clamp(b.cx1, t0, t1);
  const float cx2 = std::clamp(b.cx2, t0, t1);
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
  return Cubic(v0, b.cy1, b.cy2, v1, s);
}

void CurveTimeline::AddKey(float time, const float* values) {
  times_.push_back(time);
  values_.insert(values_.end(), values, values + channels_);
  curves_.emplace_back();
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
  if (curves_[i].kind == CurveKind::kBezier) {
    for (size_t c = 0; c < n; ++c)
      out[c] = SampleBezier(t0, a[c], curves_[i].bezier[c], t1, b[c], time);
    return true;
  }
  const float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
  for (size_t c = 0; c < n; ++c) out[c] = a[c] + (b[c] - a[c]) * f;
  return true;
}

}  // namespace zk::skel
