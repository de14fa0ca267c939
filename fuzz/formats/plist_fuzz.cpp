/*
 * Parses raw input as a plist, hands an accepted one to the sheet index and particle readers, then
 * writes it back to text and traps if that text no longer parses.
 */
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/formats/particle_config.h"
#include "engine/formats/plist.h"
#include "engine/formats/sprite_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    zk::SetLogSink([](zk::LogLevel, std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  auto plist = zk::formats::ParsePlist({data, size}, "fuzz.plist");
  if (!plist) return 0;
  zk::formats::ParseSheetIndex(*plist, "fuzz.plist");
  zk::formats::ParseParticleConfig(*plist, "fuzz.plist");
  // What was read must write back to text that reads again.
  const std::string text = zk::formats::WritePlist(*plist);
  // Acceptance is all that is checked: the second plist is not compared with the first.
  if (!zk::formats::ParsePlist({reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                               "fuzz.rewritten.plist")) {
    __builtin_trap();
  }
  return 0;
}
