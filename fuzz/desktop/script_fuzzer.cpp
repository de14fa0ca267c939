// Any text parses or fails with a line number inside the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktop/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zk::desktop::ScriptError error;
  auto script = zk::desktop::ParseScript(text, &error);
  if (!script && (error.line < 1 || error.message.empty())) std::abort();
  return 0;
}
