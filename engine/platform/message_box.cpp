/*
 * Logs each message, records it under a lock, then passes it to the installed backend, if any. The
 * record list and the backend share one mutex-guarded state, so these functions can be called from
 * several threads.
 */
#include "engine/platform/message_box.h"

#include <mutex>

#include "engine/core/log.h"

namespace zk {
namespace {

struct MessageBoxState {
  std::mutex mutex;
  MessageBoxBackend backend;
  std::vector<MessageBoxRecord> shown;
};

MessageBoxState& State() {
  static MessageBoxState state;
  return state;
}

}  // namespace

void ShowMessageBox(const std::string& message, const std::string& title) {
  Logf(LogLevel::kInfo, "engine", "MessageBox: title \"%s\", message \"%s\"", title.c_str(),
       message.c_str());
  MessageBoxBackend backend;
  {
    MessageBoxState& s = State();
    std::lock_guard lock(s.mutex);
    s.shown.push_back({message, title});
    // The copy keeps the function alive for the call below even if another thread replaces the
    // backend meanwhile.
    backend = s.backend;
  }
  // Called unlocked: a modal backend may run for as long as the player looks.
  if (backend) backend(message, title);
}

MessageBoxBackend SetMessageBoxBackend(MessageBoxBackend backend) {
  MessageBoxState& s = State();
  std::lock_guard lock(s.mutex);
  // After the swap the parameter holds the previous backend, which is what gets returned.
  std::swap(s.backend, backend);
  return backend;
}

std::vector<MessageBoxRecord> GetShownMessageBoxes() {
  MessageBoxState& s = State();
  std::lock_guard lock(s.mutex);
  return s.shown;
}

void ClearShownMessageBoxes() {
  MessageBoxState& s = State();
  std::lock_guard lock(s.mutex);
  s.shown.clear();
}

}  // namespace zk
