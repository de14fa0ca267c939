/*
 * Changes a sprite's picture after a wait by starting a second action on the target. Both create
 * and Clone store a file name and a duration, which StartWithTarget turns into a delay followed by
 * a one-frame animation.
 */
#include "Classes/ImageChangeAction.h"

#include "engine/actions/delay.h"
#include "engine/actions/sequence.h"
#include "engine/core/node.h"
#include "engine/render/animation.h"

namespace {
constexpr float kFrameDelay = 0.1f;
}

ImageChangeAction* ImageChangeAction::create(const std::string& file_name, float duration) {
  return zk::CreateWith<ImageChangeAction>(
      [&](ImageChangeAction* action) { return action->initWithFileName(file_name, duration); });
}

bool ImageChangeAction::initWithFileName(const std::string& file_name, float duration) {
  if (!InitWithDuration(duration)) return false;
  return initWithFileName(file_name);
}

bool ImageChangeAction::initWithFileName(const std::string& file_name) {
  file_name_ = file_name;
  return true;
}

zk::Action* ImageChangeAction::Clone() const {
  return create(file_name_, duration_);
}

void ImageChangeAction::StartWithTarget(zk::Node* target) {
  ActionInterval::StartWithTarget(target);
  if (!target) return;
  zk::Animation* animation = zk::Animation::Create();
  animation->SetDelayPerUnit(kFrameDelay);
  animation->SetRestoreOriginalFrame(false);
  // A missing file leaves an empty animation: the texture cache has logged it.
  animation->AddSpriteFrameWithFile(getFileName());
  // The sequence outlasts this action by its one frame: with a duration of 0 this action has
  // nothing left to wait for, while the sequence still takes 0.1 s.
  target->RunAction(
      zk::Sequence::Create(zk::DelayTime::Create(duration_), zk::Animate::Create(animation)));
}
