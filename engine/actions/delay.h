// Waits for its duration and changes nothing.
#pragma once

#include "engine/core/action.h"

namespace zk {

class DelayTime : public ActionInterval {
 public:
  static DelayTime* Create(float duration);
  Action* Clone() const override;
  Action* Reverse() const override { return Clone(); }
};

}  // namespace zk
