/*
 * Moves a node along a straight path while keeping the shifts others give it meanwhile. Because
 * those shifts are added to the end point too, even an absolute move can finish away from its
 * goal.
 */
#include "engine/actions/move.h"

#include "engine/core/node.h"

namespace zk {

MoveBy* MoveBy::Create(float duration, Vec2 delta) {
  return CreateWith<MoveBy>([&](MoveBy* a) {
    a->delta_ = delta;
    return a->InitWithDuration(duration);
  });
}

Action* MoveBy::Clone() const {
  return Create(duration_, delta_);
}

Action* MoveBy::Reverse() const {
  return Create(duration_, -delta_);
}

void MoveBy::StartWithTarget(Node* target) {
  ActionInterval::StartWithTarget(target);
  start_ = target->GetPosition();
  end_ = start_ + delta_;
  previous_ = start_;
  carried_ = {};
}

void MoveBy::Update(float t) {
  if (!target_) return;
  // If this action last set x = 10 and another move then put the node at 13, the 3 is kept and
  // added to each later position.
  carried_ += target_->GetPosition() - previous_;
  // At t = 1 the end value is set as given, not as start + (end - start).
  const Vec2 path = t == 1 ? end_ : start_ + (end_ - start_) * t;
  const Vec2 position = path + carried_;
  target_->SetPosition(position);
  previous_ = position;
}

MoveTo* MoveTo::Create(float duration, Vec2 position) {
  return CreateWith<MoveTo>([&](MoveTo* a) {
    a->position_ = position;
    return a->InitWithDuration(duration);
  });
}

Action* MoveTo::Clone() const {
  return Create(duration_, position_);
}

void MoveTo::StartWithTarget(Node* target) {
  MoveBy::StartWithTarget(target);
  // Must follow the base start, which fills end_ from delta_.
  end_ = position_;
}

}  // namespace zk
