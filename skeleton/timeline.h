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

  // Filled by CurveTimeline::PrepareCurves: the Bezier's value as cubic
  // pieces in time (value and slope at evenly spaced times), so a frame
  // reads it without solving the curve for the time. Only where the pieces
  // stay within kPieceTolerance of the curve everywhere they were checked;
  // otherwise the curve is solved every time.
  static constexpr int kPieces = 32;
  static constexpr float kPieceTolerance = 1e-4f;
  // Per channel kPieces + 1 values, then as many slopes, from here in the
  // timeline's piece table; -1 when the curve has no pieces. Kept out of
  // line so that the keys stay small and a frame touches only its own.
  int pieces = -1;
};

// Value at `time` on the cubic Bezier from (t0, v0) through the controls to
// (t1, v1); the control times are clamped into [t0, t1] so time is monotonic.
float SampleBezier(float t0, float v0, const Curve::Bezier& b, float t1, float v1, float time);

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
  bool Sample(float time, float* out) const;

 private:
  int channels_;
  std::vector<float> times_;
  std::vector<float> values_;
  std::vector<Curve> curves_;
  std::vector<float> pieces_;  // see Curve::pieces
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
