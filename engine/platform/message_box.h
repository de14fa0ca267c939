// The system message box. Every message is logged and kept in a list that
// tests read; a replaceable backend shows it to the player.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zk {

struct MessageBoxRecord {
  std::string message;
  std::string title;
  bool operator==(const MessageBoxRecord&) const = default;
};

using MessageBoxBackend = std::function<void(const std::string& message, const std::string& title)>;

// Logs, records, then hands the message to the backend (none by default, so
// headless runs never block).
void ShowMessageBox(const std::string& message, const std::string& title);

// Replaces the backend; an empty function removes it. Returns the previous one.
MessageBoxBackend SetMessageBoxBackend(MessageBoxBackend backend);

std::vector<MessageBoxRecord> GetShownMessageBoxes();
void ClearShownMessageBoxes();

}  // namespace zk
