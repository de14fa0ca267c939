// Steps every running action once per frame, target by target in the order the
// targets first received an action, and per target in the order added.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace zk {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();

  // Retains the action and the target while the action runs. An action added
  // during Update() gets its first step in the next Update().
  void AddAction(Action* action, Node* target, bool paused);
  void RemoveAction(Action* action);
  void RemoveActionByTag(int tag, Node* target);
  void RemoveAllActionsFromTarget(Node* target);
  void RemoveAll();
  size_t NumberOfRunningActionsInTarget(const Node* target) const;
  size_t NumberOfRunningActions() const;
  void PauseTarget(Node* target);
  void ResumeTarget(Node* target);
  bool IsTargetPaused(const Node* target) const;

  void Update(float dt);

 private:
  struct Entry {
    Node* target = nullptr;
    std::vector<Action*> actions;  // nullptr marks a removed slot until swept
    bool paused = false;
  };
  Entry* Find(const Node* target);
  const Entry* Find(const Node* target) const;
  void Sweep();

  std::vector<Entry> entries_;
  std::unordered_map<const Node*, size_t> index_;
  bool updating_ = false;
  bool needs_sweep_ = false;
};

}  // namespace zk
