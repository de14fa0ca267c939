/*
 * Builds waits and copies them; a copy takes the duration but starts afresh.
 */
#include "engine/actions/delay.h"

namespace zk {

DelayTime* DelayTime::Create(float duration) {
  return CreateWith<DelayTime>([&](DelayTime* a) { return a->InitWithDuration(duration); });
}

Action* DelayTime::Clone() const {
  return Create(duration_);
}

}  // namespace zk
