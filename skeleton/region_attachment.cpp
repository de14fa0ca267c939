// Geometry of region attachments: the quad in bone space and its page UVs.
#include <cmath>

#include "engine/core/log.h"
#include "skeleton/skeleton_json.h"

namespace zk::skel {

namespace {

// Places the packed rectangle (in attachment units) into bone space.
void PlaceCorners(RegionAttachment& att, float left, float bottom, float right, float top) {
  // Turns the corners counter-clockwise about the attachment's origin, then moves them by its
  // position. Their order (bottom-left, bottom-right, top-left, top-right) must match that of the
  // UVs.
  const float r = DegToRad(att.rotation);
  const float cs = std::cos(r), sn = std::sin(r);
  const Vec2 local[4] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
  for (int i = 0; i < 4; ++i) {
    att.corners[i] = {att.x + local[i].x * cs - local[i].y * sn,
                      att.y + local[i].x * sn + local[i].y * cs};
  }
}

void Bind(RegionAttachment& att, const AtlasRegion& region, const AtlasPage& page) {
  // The attachment's size maps to the region's original size; stripped
  // whitespace moves the packed part inside it.
  const float ow = region.orig_width > 0 ? static_cast<float>(region.orig_width) : 1.0f;
  const float oh = region.orig_height > 0 ? static_cast<float>(region.orig_height) : 1.0f;
  // Attachment units per original pixel, with scale. A width of 100 over 50 pixels at scale 1
  // gives sx = 2; an offset of 5 then puts the left edge at -50 + 10 = -40, and a packed width of
  // 30 puts the right edge at 20.
  const float sx = att.width / ow * att.scale_x, sy = att.height / oh * att.scale_y;
  const float left = -att.width / 2 * att.scale_x + static_cast<float>(region.offset_x) * sx;
  const float bottom = -att.height / 2 * att.scale_y + static_cast<float>(region.offset_y) * sy;
  PlaceCorners(att, left, bottom, left + static_cast<float>(region.width) * sx,
               bottom + static_cast<float>(region.height) * sy);

  const bool turned = region.degrees == 90;
  // A page size of 0 divides by 1 instead, which keeps the UVs finite.
  const float pw = page.width > 0 ? static_cast<float>(page.width) : 1.0f;
  const float ph = page.height > 0 ? static_cast<float>(page.height) : 1.0f;
  // The footprint in the page: a turned region of 30 by 10 covers 10 across and 30 down.
  const float fw = static_cast<float>(turned ? region.height : region.width);
  const float fh = static_cast<float>(turned ? region.width : region.height);
  const float u0 = static_cast<float>(region.x) / pw, u1 = (static_cast<float>(region.x) + fw) / pw;
  const float v0 = static_cast<float>(region.y) / ph, v1 = (static_cast<float>(region.y) + fh) / ph;
  if (turned) {
    // Turned a quarter clockwise in the page: the image's left edge runs
    // along the footprint's top.
    att.uvs[0] = {u0, v0};  // bottom-left
    att.uvs[1] = {u0, v1};  // bottom-right
    att.uvs[2] = {u1, v0};  // top-left
    att.uvs[3] = {u1, v1};  // top-right
  } else {
    att.uvs[0] = {u0, v1};
    att.uvs[1] = {u1, v1};
    att.uvs[2] = {u0, v0};
    att.uvs[3] = {u1, v0};
  }
  att.premultiplied = page.premultiplied;
}

}  // namespace

// The quad for use without an atlas: centred, with no stripped edges, showing a whole texture.
// Page -1 marks it as bound to none.
void RegionAttachment::ComputeUnboundCorners() {
  const float hw = width / 2 * scale_x, hh = height / 2 * scale_y;
  PlaceCorners(*this, -hw, -hh, hw, hh);
  uvs[0] = {0, 1};
  uvs[1] = {1, 1};
  uvs[2] = {0, 0};
  uvs[3] = {1, 0};
  page = -1;
}

bool BindAtlas(SkeletonData& data, const Atlas& atlas, const std::string& image_dir,
               const std::string& file_name) {
  for (RegionAttachment& att : data.attachments) {
    const AtlasRegion* region = atlas.FindRegion(att.path);
    if (region == nullptr || region->page < 0 ||
        static_cast<size_t>(region->page) >= atlas.pages.size()) {
      Logf(LogLevel::kError, "skeleton",
           "skeleton %s: attachment \"%s\" has no atlas region \"%s\"", file_name.c_str(),
           att.name.c_str(), att.path.c_str());
      // Attachments before this one are already bound while data.pages is still the old list, so
      // after false the data is only partly bound.
      return false;
    }
    Bind(att, *region, atlas.pages[static_cast<size_t>(region->page)]);
    att.page = region->page;
  }
  // Kept in atlas order, because att.page indexes this list. image_dir is joined to the name as it
  // is, so it must bring its own trailing separator.
  data.pages.clear();
  for (const AtlasPage& page : atlas.pages)
    data.pages.push_back({image_dir + page.name, page.premultiplied});
  return true;
}

}  // namespace zk::skel
