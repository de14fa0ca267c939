// Keyframed values and their interpolation curves.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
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
  // pieces in time (each through the curve's value and slope at its two
  // ends, evenly spaced), so a frame reads it without solving the curve for
  // the time. Only where the pieces stay within kPieceTolerance of the curve
  // everywhere they were checked; otherwise the curve is solved every time.
  static constexpr int kPieces = 32;
  static constexpr float kPieceTolerance = 1e-4f;
  // Per channel kPieces polynomials of four coefficients (see CubicPiece),
  // from here in the timeline's piece table; -1 when the curve has no
  // pieces. Kept out of line so that the keys stay small and a frame
  // touches only its own.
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
// wrapping, a seek) it searches the keys before the cursor. A time that is
// not a number finds the last key, as std::upper_bound does.
inline size_t KeyAtOrBefore(const float* times, size_t n, float time, uint32_t& cursor) {
  size_t i = cursor;
  if (std::isnan(time)) {
    i = n - 1;
  } else if (i >= n || times[i] > time) {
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

// Where one timeline's sampling stands between frames: the key found last
// (see KeyAtOrBefore) and what sampling needs until the next key, so that a
// frame whose time is still short of that key reads its values at once,
// without looking at the timeline's keys. Filled by CurveTimeline::Sample;
// valid for that timeline only, while it is unchanged.
struct KeyCursor {
  // kLinear also holds a key (a stepped curve, the last key): its slope is 0.
  enum Mode : int32_t { kLinear, kPieces, kSolve };
  float from = 1, until = 0;  // the time it covers, [from, until): nothing before the first sample
  // 1 / (until - from), so that a frame multiplies (kPieces: kPieces times
  // that, counting in pieces); 0 where a key is held.
  float scale = 0;
  Mode mode = kLinear;
  uint32_t key = 0;
  const float* pieces = nullptr;  // the Bezier's pieces (kPieces)
  // kLinear: value = base + slope * (time - from) * scale, per channel, kept
  // here so that a frame reads one cursor and nothing of the timeline.
  std::array<float, Curve::kMaxChannels> base{}, slope{};
};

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
    KeyCursor cursor;
    return Sample(time, out, cursor);
  }
  // The same, starting from and leaving in `cursor` where the timeline was
  // sampled last (the same values as a search from scratch). Inline: a frame
  // samples every timeline.
  bool Sample(float time, float* out, KeyCursor& cursor) const;
  // The same for a caller that knows how many values it takes, so that the
  // loops unroll; false (nothing written) when that is not Channels().
  template <int kChannels>
  bool SampleChannels(float time, float* out, KeyCursor& cursor) const {
    return channels_ == kChannels && SampleKnownChannels<kChannels>(time, out, cursor);
  }
  // The same for a caller that has made sure Channels() is kChannels.
  template <int kChannels>
  bool SampleKnownChannels(float time, float* out, KeyCursor& cursor) const;

 private:
  // Points `cursor` at the key at or before `time`; false before the first key.
  bool Seek(float time, KeyCursor& cursor) const;
  // A curve the pieces could not follow, solved at `time`.
  void SampleSolved(float time, const KeyCursor& cursor, float* out) const;

  int channels_;
  std::vector<float> times_;
  std::vector<float> values_;
  std::vector<Curve> curves_;
  std::vector<float> pieces_;  // see Curve::pieces
};

// One piece's value at f in [0, 1] from its coefficients c[0] + c[1]·f +
// c[2]·f² + c[3]·f³ (Horner's form: six operations).
inline float CubicPiece(const float* c, float f) {
  return ((c[3] * f + c[2]) * f + c[1]) * f + c[0];
}

template <int kChannels>
[[gnu::always_inline]] inline bool CurveTimeline::SampleKnownChannels(float time, float* out,
                                                                      KeyCursor& cursor) const {
  constexpr size_t n = kChannels;
  // Outside the stretch the cursor covers (or not a number): find the key.
  if (!(time >= cursor.from && time < cursor.until)) [[unlikely]] {
    if (!Seek(time, cursor)) return false;
    // A held key, also at a time that is infinite or not a number (which
    // the arithmetic below would turn into not a number).
    if (cursor.scale == 0) {
      for (size_t c = 0; c < n; ++c) out[c] = cursor.base[c];
      return true;
    }
  }
  // Where in the stretch, from 0 (time is at or after `from`).
  const float f = (time - cursor.from) * cursor.scale;
  if (cursor.mode == KeyCursor::kLinear) [[likely]] {
    for (size_t c = 0; c < n; ++c) out[c] = cursor.base[c] + cursor.slope[c] * f;
    return true;
  }
  if (cursor.mode == KeyCursor::kPieces) {
    // f counts pieces here; the last piece also takes a time that rounds up to its end.
    const int k = std::min(static_cast<int>(f), Curve::kPieces - 1);
    const float g = std::min(f - static_cast<float>(k), 1.0f);
    const float* piece = cursor.pieces + 4 * static_cast<size_t>(k);
    for (size_t c = 0; c < n; ++c, piece += 4 * static_cast<size_t>(Curve::kPieces)) {
      out[c] = CubicPiece(piece, g);
    }
    return true;
  }
  // Through a copy: handing `out` itself to a call would keep the caller's
  // values in memory on every path, not only this rare one.
  float solved[n];
  SampleSolved(time, cursor, solved);
  for (size_t c = 0; c < n; ++c) out[c] = solved[c];
  return true;
}

[[gnu::always_inline]] inline bool CurveTimeline::Sample(float time, float* out,
                                                         KeyCursor& cursor) const {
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
