// Atlas text of any shape: parses or is rejected, and a parsed atlas binds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "skeleton/skeleton_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    zk::SetLogSink([](zk::LogLevel, std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto atlas = zk::skel::ParseAtlas(text, "fuzz.atlas");
  if (!atlas) return 0;
  // One attachment per region, bound against the parsed pages.
  zk::skel::SkeletonData skeleton;
  skeleton.bones.push_back({});
  for (const zk::skel::AtlasRegion& region : atlas->regions) {
    zk::skel::RegionAttachment att;
    att.name = att.path = region.name;
    att.width = 10;
    att.height = 10;
    skeleton.attachments.push_back(att);
  }
  zk::skel::BindAtlas(skeleton, *atlas, "", "fuzz.json");
  return 0;
}
