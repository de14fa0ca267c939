/*
 * Builds the one-shot actions and does their work in Update, which ignores the progress value.
 * Showing and hiding reverse into each other.
 */
#include "engine/actions/instant_actions.h"

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace zk {

Show* Show::Create() {
  return CreateWith<Show>([](Show*) { return true; });
}

Action* Show::Reverse() const {
  return Hide::Create();
}

void Show::Update(float) {
  if (target_) target_->SetVisible(true);
}

Hide* Hide::Create() {
  return CreateWith<Hide>([](Hide*) { return true; });
}

Action* Hide::Reverse() const {
  return Show::Create();
}

void Hide::Update(float) {
  if (target_) target_->SetVisible(false);
}

CallFunc* CallFunc::Create(std::function<void()> fn) {
  ZK_ASSERT_LOG(static_cast<bool>(fn), "CallFunc needs a function");
  return CreateWith<CallFunc>([&](CallFunc* a) {
    a->fn_ = std::move(fn);
    // Returning false for an empty function makes creation fail, so Update can call fn_ without a
    // test.
    return static_cast<bool>(a->fn_);
  });
}

void CallFunc::Update(float) {
  // The function may release every other reference to this action.
  RefPtr<CallFunc> keep(this);
  fn_();
}

RemoveSelf* RemoveSelf::Create() {
  return CreateWith<RemoveSelf>([](RemoveSelf*) { return true; });
}

void RemoveSelf::Update(float) {
  // Keep this the last statement: removal with cleanup can stop the target's actions, this one
  // included.
  if (target_) target_->RemoveFromParent(true);
}

}  // namespace zk
