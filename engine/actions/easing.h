// Easing curves over progress t in [0, 1] (Robert Penner's equations). Each
// maps 0 to 0 and 1 to 1; elastic and back curves leave [0, 1] in between.
#pragma once

namespace zk::easing {

// t^rate.
float PowerIn(float t, float rate);
// 1 - (1 - t)^rate, the mirror of PowerIn.
float PowerOut(float t, float rate);
float SineIn(float t);
float SineOut(float t);
float SineInOut(float t);
// 1 - sqrt(1 - t^2).
float CircleIn(float t);
float CircleOut(float t);
float CircleInOut(float t);
// Amplitude 1; `period` is a fraction of the whole duration.
float ElasticInOut(float t, float period);
// Overshoot s = 1.70158 * 1.525 on both ends.
float BackInOut(float t);

}  // namespace zk::easing
