#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/formats/sheet_container.h"
#include "fuzz/formats/fuzz_sheet_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    zk::SetLogSink([](zk::LogLevel, std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  zk::formats::OpenSheetContainer({data, size}, zk::formats::fuzzing::kFuzzSheetKey,
                                  "fuzz.pvr.ccz");
  return 0;
}
