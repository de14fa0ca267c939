/*
 * Computes easing curves from the progress alone, without any state. The circle and back in-out
 * curves double the progress and use one formula per half; the halves meet at 0.5.
 */
#include "engine/actions/easing.h"

#include <cmath>

#include "engine/core/math.h"

namespace zk::easing {

float PowerIn(float t, float rate) {
  return std::pow(t, rate);
}

float PowerOut(float t, float rate) {
  return 1 - std::pow(1 - t, rate);
}

float SineIn(float t) {
  // The float cosine of a quarter turn is not exactly 0, so the end is set by hand.
  return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2);
}

float SineOut(float t) {
  return std::sin(t * kPi / 2);
}

float SineInOut(float t) {
  return t >= 1 ? 1 : -(std::cos(kPi * t) - 1) / 2;
}

float CircleIn(float t) {
  return 1 - std::sqrt(1 - t * t);
}

float CircleOut(float t) {
  const float u = t - 1;
  return std::sqrt(1 - u * u);
}

float CircleInOut(float t) {
  float u = t * 2;
  if (u < 1) return (1 - std::sqrt(1 - u * u)) / 2;
  u -= 2;
  return (std::sqrt(1 - u * u) + 1) / 2;
}

float ElasticInOut(float t, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Keeps the division by period below from dividing by zero.
  if (period <= 0) period = 0.3f * 1.5f;
  // With amplitude 1 the phase shift is a quarter period.
  const float shift = period / 4;
  const float u = t * 2 - 1;
  const float wave = std::sin((u - shift) * 2 * kPi / period);
  if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * wave;
  return std::pow(2.0f, -10 * u) * wave * 0.5f + 1;
}

float BackInOut(float t) {
  // The curve dips first: t = 0.25 gives u = 0.5 and a result of about -0.1.
  constexpr float s = 1.70158f * 1.525f;
  float u = t * 2;
  if (u < 1) return u * u * ((s + 1) * u - s) / 2;
  u -= 2;
  return (u * u * ((s + 1) * u + s) + 2) / 2;
}

}  // namespace zk::easing
