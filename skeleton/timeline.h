// Keyframed values and their interpolation curves.
#pragma once

#include <array>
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
  CurveKind kind = CurveKind::kLinear;
  std::array<Bezier, kMaxChannels> bezier{};

  // Filled by CurveTimeline::PrepareCurves: each Bezier channel's curve
  // parameter at evenly spaced times, where solving for a time starts, so
  // that a frame takes one Newton step or two instead of several.
  static constexpr int kGuesses = 8;
  bool prepared = false;
  std::array<std::array<float, kGuesses + 1>, kMaxChannels> guesses{};
};

// Value at `time` on the cubic Bezier from (t0, v0) through the controls to
// (t1, v1); the control times are clamped into [t0, t1] so time is monotonic.
float SampleBezier(float t0, float v0, const Curve::Bezier& b, float t1, float v1, float time);
// The same, the Newton steps starting from `s` (the curve parameter of a
// time near `time`) rather than from the straight line's.
float SampleBezierFrom(float t0, float v0, const Curve::Bezier& b, float t1, float v1, float time,
                       float s);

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
  // sample (the same values, found in fewer steps). A curve changed later
  // must be prepared again.
  void PrepareCurves();

  // Writes Channels() values; false (nothing written) before the first key.
  bool Sample(float time, float* out) const;

 private:
  int channels_;
  std::vector<float> times_;
  std::vector<float> values_;
  std::vector<Curve> curves_;
};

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
