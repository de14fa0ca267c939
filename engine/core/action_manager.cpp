/*
 * Steps the actions of many nodes and holds a reference to each action and target while they are
 * registered. A target has one entry with its list of actions, and index_ gives the entry's
 * position. Removing an action during Update only empties its slot; Sweep closes the gaps after
 * the loop, drops targets without actions and rebuilds index_. Outside Update, such a removal
 * sweeps at once.
 */
#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace zk {

ActionManager::~ActionManager() {
  RemoveAll();
}

// The pointer leads into entries_, so it is good only until an entry is added or a sweep runs.
ActionManager::Entry* ActionManager::Find(const Node* target) {
  auto it = index_.find(target);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::Find(const Node* target) const {
  auto it = index_.find(target);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

void ActionManager::AddAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  Entry* entry = Find(target);
  if (!entry) {
    index_[target] = entries_.size();
    // `paused` matters only for a new entry; a target that already has one keeps its current
    // state.
    entries_.push_back(Entry{target, {}, paused});
    target->Retain();
    entry = &entries_.back();
  }
  action->Retain();
  entry->actions.push_back(action);
  // Comes last because starting runs the action's own code, which may add entries and move this
  // one; `entry` is not used afterwards.
  action->StartWithTarget(target);
}

void ActionManager::RemoveAction(Action* action) {
  if (!action) return;
  // The original target is used because Stop() clears only target_. An action that was not started
  // has null here and finds no entry.
  Entry* entry = Find(action->GetOriginalTarget());
  if (!entry) return;
  for (Action*& slot : entry->actions) {
    if (slot == action) {
      slot = nullptr;
      needs_sweep_ = true;
      action->Release();
      break;
    }
  }
  if (!updating_) Sweep();
}

void ActionManager::RemoveActionByTag(int tag, Node* target) {
  Entry* entry = Find(target);
  if (!entry) return;
  for (Action*& slot : entry->actions) {
    // Removes just the first action with this tag; later ones with the same tag keep running.
    if (slot && slot->GetTag() == tag) {
      Action* action = slot;
      // Emptied before the release, so code run by the action's destructor no longer finds it in
      // this slot.
      slot = nullptr;
      needs_sweep_ = true;
      action->Release();
      break;
    }
  }
  if (!updating_) Sweep();
}

void ActionManager::RemoveAllActionsFromTarget(Node* target) {
  Entry* entry = Find(target);
  if (!entry) return;
  for (Action*& slot : entry->actions) {
    if (slot) {
      Action* action = slot;
      slot = nullptr;
      action->Release();
    }
  }
  needs_sweep_ = true;
  if (!updating_) Sweep();
}

void ActionManager::RemoveAll() {
  // Releasing a target may destroy nodes whose destructors call back in.
  std::vector<Entry> entries;
  entries.swap(entries_);
  index_.clear();
  for (Entry& entry : entries) {
    for (Action* action : entry.actions) {
      if (action) action->Release();
    }
  }
  // Targets go after all actions, since an action holds its target as a plain pointer.
  for (Entry& entry : entries) entry.target->Release();
}

size_t ActionManager::NumberOfRunningActionsInTarget(const Node* target) const {
  const Entry* entry = Find(target);
  if (!entry) return 0;
  // Slots emptied during an update stay until the sweep, so they are left out of the count.
  return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                           [](const Action* a) { return a != nullptr; }));
}

size_t ActionManager::NumberOfRunningActions() const {
  size_t n = 0;
  for (const Entry& entry : entries_) n += NumberOfRunningActionsInTarget(entry.target);
  return n;
}

void ActionManager::PauseTarget(Node* target) {
  if (Entry* entry = Find(target)) entry->paused = true;
}

void ActionManager::ResumeTarget(Node* target) {
  if (Entry* entry = Find(target)) entry->paused = false;
}

bool ActionManager::IsTargetPaused(const Node* target) const {
  const Entry* entry = Find(target);
  return entry && entry->paused;
}

void ActionManager::Update(float dt) {
  updating_ = true;
  // Fixed before the loop, so targets first registered during this update wait for the next one.
  const size_t entry_count = entries_.size();
  for (size_t e = 0; e < entry_count; ++e) {
    if (entries_[e].paused) continue;
    // Actions added during this loop sit past `count` and wait for the next frame.
    const size_t count = entries_[e].actions.size();
    for (size_t i = 0; i < count; ++i) {
      // Looked up by index each time, because a step may add entries and so move the vector's
      // storage.
      Action* action = entries_[e].actions[i];
      if (!action) continue;
      action->Retain();  // a step may remove the action it is running
      action->Step(dt);
      // Re-read the slot: the step may have removed or paused things.
      if (entries_[e].actions[i] == action && action->IsDone()) {
        action->Stop();
        entries_[e].actions[i] = nullptr;
        needs_sweep_ = true;
        action->Release();
      }
      action->Release();
      // A pause made during a step also holds back the target's remaining actions in this update.
      if (entries_[e].paused) break;
    }
  }
  // Cleared before the sweep, so removals made by destructors during its releases can sweep for
  // themselves.
  updating_ = false;
  Sweep();
}

void ActionManager::Sweep() {
  if (!needs_sweep_) return;
  // Reset at the start, so a removal made during the releases below can request another sweep.
  needs_sweep_ = false;
  std::vector<Node*> dropped;
  size_t out = 0;
  for (size_t e = 0; e < entries_.size(); ++e) {
    Entry& entry = entries_[e];
    std::erase(entry.actions, nullptr);
    if (entry.actions.empty()) {
      dropped.push_back(entry.target);
      continue;
    }
    // Moves kept entries forward in order: if the second of three is empty, the third goes from
    // position 2 to 1 and `out` ends at 2.
    if (out != e) entries_[out] = std::move(entry);
    ++out;
  }
  entries_.resize(out);
  index_.clear();
  // Rebuilt in full, because moved entries have new positions and dropped targets must no longer
  // be found.
  for (size_t e = 0; e < entries_.size(); ++e) index_[entries_[e].target] = e;
  // Released last: a target's destructor may call back into the manager.
  for (Node* target : dropped) target->Release();
}

}  // namespace zk
