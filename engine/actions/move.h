// Position actions. Moves stack: a node run by two moves at once (a bob
// inside a spawn with a travel) follows the sum of both motions.
#pragma once

#include "engine/core/action.h"
#include "engine/core/math.h"

namespace zk {

class MoveBy : public ActionInterval {
 public:
  static MoveBy* Create(float duration, Vec2 delta);
  Action* Clone() const override;
  Action* Reverse() const override;
  void StartWithTarget(Node* target) override;
  void Update(float t) override;

 protected:
  Vec2 delta_;
  Vec2 start_, end_;
  // The last position this action set; anything else that moved the target
  // since then is carried along.
  Vec2 previous_, carried_;
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* Create(float duration, Vec2 position);
  Action* Clone() const override;
  // An absolute move has no reverse.
  Action* Reverse() const override { return NoReverse(); }
  void StartWithTarget(Node* target) override;

 private:
  Vec2 position_;
};

}  // namespace zk
