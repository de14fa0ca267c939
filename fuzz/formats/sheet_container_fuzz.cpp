// Sheets as the sprite-frame cache reads them: unsealed, inflated, decoded as
// PVR. The input is a sheet's contents (see SealFuzzInput), sealed here with
// the key, so that mutations reach the inflater and the PVR reader instead of
// stopping at authentication; the input itself is also opened as a sheet for
// the header checks in front.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/formats/image.h"
#include "engine/formats/sheet_container.h"
#include "fuzz/formats/fuzz_sheet_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    zk::SetLogSink([](zk::LogLevel, std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  using namespace zk::formats;
  OpenSheetContainer({data, size}, fuzzing::kFuzzSheetKey, "fuzz.pvr.ccz");
  const std::vector<uint8_t> sealed = fuzzing::SealFuzzInput({data, size});
  if (sealed.empty()) return 0;
  const auto pvr = OpenSheetContainer(sealed, fuzzing::kFuzzSheetKey, "fuzz.pvr.ccz");
  if (pvr) DecodePvr(*pvr, "fuzz.pvr.ccz");
  return 0;
}
