// Keyframed values and their interpolation curves.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk::skel {

enum class CurveKind { kLinear, kStepped, kBezier };

// The curve from one key to the next. Bezier control points are absolute
// (time, value) pairs per channel, so the curve may leave the range between
// the two key values.
struct Curve {
  static constexpr int kMaxChannels = 4;
  struct Bezier {
    float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
  };
  // What a frame reads first, together.
  CurveKind kind = CurveKind::kLinear;
  // Filled by CurveTimeline::PrepareCurves: the Bezier's value as cubic
  // pieces in time (value and slope at evenly spaced times), so a frame
  // reads it without solving the curve for the time. Only where the pieces
  // stay within kPieceTolerance of the curve everywhere they were checked;
  // otherwise the curve is solved every time.
  static constexpr int kPieces = 32;
  static constexpr float kPieceTolerance = 1e-4f;
  // Per channel kPieces + 1 (value, slope) pairs, from here in the
  // timeline's piece table (a piece's four numbers side by side); -1 when the
  // curve has no pieces. Kept out of line so that the keys stay small and a
  // frame touches only its own.
  int pieces = -1;
  std::array<Bezier, kMaxChannels> bezier{};
};

// Value at `time` on the cubic Bezier from (t0, v0) through the controls to
// (t1, v1); the control times are clamped into [t0, t1] so time is monotonic.
float SampleBezier(float t0, float v0, const Curve::Bezier& b, float t1, float v1, float time);

// Index of the last of the `n` sorted `times` at or before `time`, which must
// not be before the first: what std::upper_bound finds, less one. The search
// starts at `cursor`, the index it found last time, and leaves its result
// there: a playing animation's time mostly stays between the same two keys
// or moves on by one, so a frame compares once or twice. Backwards (a loop
// wrapping, a seek) it searches the keys before the cursor.
[[gnu::always_inline]] inline size_t KeyAtOrBefore(const float* times, size_t n, float time,
                                                   uint32_t& cursor) {
  size_t i = cursor;
  if (i >= n || times[i] > time) {
    i = static_cast<size_t>(std::upper_bound(times, times + std::min(i, n), time) - times) - 1;
  } else if (i + 1 < n && times[i + 1] <= time) {
    ++i;
    if (i + 1 < n && times[i + 1] <= time) {
      i = static_cast<size_t>(std::upper_bound(times + i + 1, times + n, time) - times) - 1;
    }
  }
  cursor = static_cast<uint32_t>(i);
  return i;
}

// Keys with `channels` values each, sorted by time.
class CurveTimeline {
 public:
  explicit CurveTimeline(int channels = 1) : channels_(channels) {}
  int Channels() const { return channels_; }
  size_t KeyCount() const { return times_.size(); }
  float KeyTime(size_t i) const { return times_[i]; }
  float LastTime() const { return times_.empty() ? 0 : times_.back(); }
  const float* KeyValues(size_t i) const { return &values_[i * static_cast<size_t>(channels_)]; }

  // Appends a key; its curve leads to the next key (linear by default).
  void AddKey(float time, const float* values);
  Curve& CurveAt(size_t i) { return curves_[i]; }
  // Once every key and curve is in: makes the Bezier curves quick to
  // sample (see Curve::kPieces). A curve changed later must be prepared again.
  void PrepareCurves();

  // Writes Channels() values; false (nothing written) before the first key.
  bool Sample(float time, float* out) const {
    uint32_t cursor = 0;
    return Sample(time, out, cursor);
  }
  // The same, the key search starting from and leaving its result in
  // `cursor` (see KeyAtOrBefore). Inline: a frame samples every timeline.
  bool Sample(float time, float* out, uint32_t& cursor) const;
  // The same for a caller that knows how many values it takes, so that the
  // loops unroll; false (nothing written) when that is not Channels().
  template <int kChannels>
  bool SampleChannels(float time, float* out, uint32_t& cursor) const;

 private:
  int channels_;
  std::vector<float> times_;
  std::vector<float> values_;
  std::vector<Curve> curves_;
  std::vector<float> pieces_;  // see Curve::pieces
};

// The cubic Hermite piece through (0, y0) and (1, y1) with slopes m0, m1
// (per piece length), at f in [0, 1].
inline float Hermite(float y0, float m0, float y1, float m1, float f) {
  const float f2 = f * f, f3 = f2 * f;
  return (2 * f3 - 3 * f2 + 1) * y0 + (f3 - 2 * f2 + f) * m0 + (-2 * f3 + 3 * f2) * y1 +
         (f3 - f2) * m1;
}

template <int kChannels>
[[gnu::always_inline]] inline bool CurveTimeline::SampleChannels(float time, float* out,
                                                                 uint32_t& cursor) const {
  if (channels_ != kChannels || times_.empty() || time < times_.front()) return false;
  constexpr size_t n = kChannels;
  const size_t i = KeyAtOrBefore(times_.data(), times_.size(), time, cursor);
  const float* a = &values_[i * n];
  const Curve& curve = curves_[i];
  if (i + 1 == times_.size() || curve.kind == CurveKind::kStepped) {
    for (size_t c = 0; c < n; ++c) out[c] = a[c];
    return true;
  }
  const float t0 = times_[i], t1 = times_[i + 1];
  if (curve.pieces >= 0) {
    const float u = std::clamp((time - t0) / (t1 - t0), 0.0f, 1.0f) * Curve::kPieces;
    const int k = std::min(static_cast<int>(u), Curve::kPieces - 1);
    const float f = u - static_cast<float>(k);
    const float* y = &pieces_[static_cast<size_t>(curve.pieces) + 2 * static_cast<size_t>(k)];
    for (size_t c = 0; c < n; ++c, y += 2 * (static_cast<size_t>(Curve::kPieces) + 1)) {
      out[c] = Hermite(y[0], y[1], y[2], y[3], f);
    }
    return true;
  }
  const float* b = &values_[(i + 1) * n];
  if (curve.kind == CurveKind::kBezier) {
    for (size_t c = 0; c < n; ++c) out[c] = SampleBezier(t0, a[c], curve.bezier[c], t1, b[c], time);
    return true;
  }
  const float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
  for (size_t c = 0; c < n; ++c) out[c] = a[c] + (b[c] - a[c]) * f;
  return true;
}

[[gnu::always_inline]] inline bool CurveTimeline::Sample(float time, float* out,
                                                         uint32_t& cursor) const {
  switch (channels_) {
    case 1:
      return SampleChannels<1>(time, out, cursor);
    case 2:
      return SampleChannels<2>(time, out, cursor);
    case 3:
      return SampleChannels<3>(time, out, cursor);
    default:
      return SampleChannels<Curve::kMaxChannels>(time, out, cursor);
  }
}

enum class BoneProperty {
  kRotate,
  kTranslate,
  kTranslateX,
  kTranslateY,
  kScale,
  kScaleX,
  kScaleY,
  kShear,
  kShearX,
  kShearY
};

struct BoneTimeline {
  int bone = 0;
  BoneProperty property = BoneProperty::kRotate;
  CurveTimeline keys;
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<float> times;
  std::vector<std::optional<std::string>> names;  // nullopt clears the slot
};

// rgba (4 channels), rgb (3) or alpha (1); channels not keyed keep the setup colour.
struct ColorTimeline {
  enum class Kind { kRgba, kRgb, kAlpha };
  int slot = 0;
  Kind kind = Kind::kRgba;
  CurveTimeline keys{4};
};

}  // namespace zk::skel
