// The dress-up doll skeleton in the 4.x skeleton JSON format, its text atlas and
// the atlas page with the body parts. The idle animation "still" breathes and
// sways and ends exactly where it starts, so it loops without a jump.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

#include "Classes/AssetCatalogue.h"
#include "tools/assetgen/doll_geometry.h"
#include "tools/assetgen/generators.h"

namespace assetgen {
namespace {

using nlohmann::json;

// A body part. `name` serves as atlas region, slot and attachment name alike, and `bone` must be
// one that BoneWorld knows, since it gives the point the picture is anchored on.
struct Part {
  const char* name;
  const char* bone;
  void (*draw)(cairo_t*);
};

// Binds the doll's head geometry so that the function fits the one-argument pointer in Part.
void DrawHeadPart(cairo_t* cr) {
  DrawHead(cr, kDollHead);
}

// The order is also the slot order, and so the drawing order: the torso covers the top of the legs
// and the head is drawn last.
constexpr Part kParts[] = {
    {"legs", "body", DrawLegs},
    {"torso", "torso", DrawTorso},
    {"head", "head", DrawHeadPart},
};

// Turns world positions into the parent-relative ones the format wants: a bone at y 500 under a
// parent at 300 gets 200. Plain subtraction is enough because no bone is given a rotation or scale
// in the setup pose. Parents must come before their children in kDollBoneSetup, as the order is
// kept.
json Bones() {
  json bones = json::array();
  for (const auto& bone : kDollBoneSetup) {
    json b = {{"name", bone.name}};
    if (!bone.parent.empty()) {
      const catalogue::Point parent = BoneWorld(bone.parent);
      b["parent"] = bone.parent;
      b["x"] = bone.world.x - parent.x;
      b["y"] = bone.world.y - parent.y;
    }
    bones.push_back(b);
  }
  return bones;
}

// Builds one timeline, with each value stored under `field`. The pairs must be given in ascending
// time.
json Keys(std::initializer_list<std::pair<double, double>> keys, const char* field) {
  json out = json::array();
  for (const auto& [time, value] : keys) out.push_back({{"time", time}, {field, value}});
  return out;
}

json Animation() {
  constexpr double kLength = 3.0;
  json torso_scale = json::array();
  for (double t : {0.0, kLength / 2, kLength}) {
    // The exact comparison of doubles holds because the middle `t` comes from the same expression,
    // kLength / 2. The torso is 1.2% taller at 1.5 seconds and back to 1.0 at both ends.
    torso_scale.push_back({{"time", t}, {"x", 1.0}, {"y", t == kLength / 2 ? 1.012 : 1.0}});
  }
  json body_translate = json::array();
  for (double t : {0.0, kLength / 2, kLength}) {
    body_translate.push_back({{"time", t}, {"x", 0.0}, {"y", t == kLength / 2 ? 1.5 : 0.0}});
  }
  // The head turns against the torso: at 0.75 seconds the torso is at 0.8 degrees and the head at
  // -1.5. The first and last keys of every timeline must stay equal. The doubled braces matter
  // too, as they make a single entry such as "rotate" an object rather than an array.
  return {
      {"still",
       {{"bones",
         {{"torso",
           {{"rotate", Keys({{0, 0}, {0.75, 0.8}, {2.25, -0.8}, {kLength, 0}}, "value")},
            {"scale", torso_scale}}},
          {"head", {{"rotate", Keys({{0, 0}, {0.75, -1.5}, {2.25, 1.5}, {kLength, 0}}, "value")}}},
          {"body", {{"translate", body_translate}}}}}}}};
}

}  // namespace

void AddSkeletonTasks(std::vector<Task>& tasks) {
  tasks.push_back(
      {"skeleton", [](AssetStore& store) {
         // Filled in kParts order, because the packing loop below pairs images[i] with kParts[i].
         std::vector<zk::formats::Image> images;
         for (const Part& part : kParts) {
           const catalogue::Point bone = BoneWorld(part.bone);
           images.push_back(RenderAnchored(part.draw, bone.x, bone.y, kDollBox));
         }
         // One row of regions with two pixels between them.
         int width = 2, height = 0;
         for (const auto& image : images) {
           // Starting from 2, widths of 100 and 50 give a page 156 wide with regions at x 2 and
           // 104. The 4 added to the height is a margin of two rows above and two below.
           width += image.width + 2;
           height = std::max(height, image.height + 4);
         }
         zk::formats::Image page;
         page.width = width;
         page.height = height;
         // The page starts fully transparent, so the gaps stay clear and linear filtering at a
         // region's edge doesn't pick up its neighbour.
         page.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
         std::string atlas =
             std::string(catalogue::kSkeletonAtlasPage) + "\n" + "size: " + std::to_string(width) +
             ", " + std::to_string(height) +
             "\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\npma: false\n";
         json slots = json::array();
         json attachments = json::object();
         int x = 2;
         for (size_t i = 0; i < images.size(); ++i) {
           const auto& image = images[i];
           for (int row = 0; row < image.height; ++row) {
             // Rows are copied one by one because page and picture differ in width. The offset of
             // 2 rows must agree with the y written in the bounds below.
             std::memcpy(&page.rgba[(static_cast<size_t>(row + 2) * width + x) * 4],
                         &image.rgba[static_cast<size_t>(row) * image.width * 4],
                         static_cast<size_t>(image.width) * 4);
           }
           atlas += std::string(kParts[i].name) + "\n  bounds: " + std::to_string(x) + ", 2, " +
                    std::to_string(image.width) + ", " + std::to_string(image.height) + "\n";
           slots.push_back({{"name", kParts[i].name},
                            {"bone", kParts[i].bone},
                            {"attachment", kParts[i].name}});
           // Each region is centred on its bone.
           attachments[kParts[i].name] = {
               {kParts[i].name,
                {{"x", 0}, {"y", 0}, {"width", image.width}, {"height", image.height}}}};
           // Same step as in the width sum above, so `x` ends equal to `width` and the last copy
           // stays inside the page.
           x += image.width + 2;
         }
         json skeleton = {
             {"skeleton",
              {{"hash", "zelkiana-doll"},
               {"spine", "4.1.00"},
               {"x", kDollBox.x0},
               {"y", kDollBox.y0},
               {"width", kDollBox.x1 - kDollBox.x0},
               {"height", kDollBox.y1 - kDollBox.y0},
               {"images", "./"},
               {"audio", ""}}},
             {"bones", Bones()},
             {"slots", slots},
             {"skins", json::array({{{"name", "default"}, {"attachments", attachments}}})},
             {"animations", Animation()},
         };
         // The three outputs depend on each other: the skeleton finds its regions in the atlas by
         // part name, and the atlas names the page and gives its size.
         store.AddText(catalogue::kSkeletonJson, skeleton.dump(1));
         store.AddText(catalogue::kSkeletonAtlas, atlas);
         store.AddPicture(catalogue::kSkeletonAtlasPage, page);
       }});
}

}  // namespace assetgen
