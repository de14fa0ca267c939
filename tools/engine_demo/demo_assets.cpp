/*
 * Draws the demo's pictures in code and writes them out with the data files that refer to them, so
 * the names, rectangles and colours used on both sides must stay in step. WriteDemoAssets runs
 * four writers in turn: plain pictures, a sealed sheet with its index, a particle definition, and
 * a skeleton with its atlas and page. They all end in WriteBytes, either directly or through
 * WriteText and WritePng. A false result from any step passes straight up and stops the rest,
 * leaving files already written in place. No state is kept between calls apart from the sheet key,
 * which has to be set beforehand.
 */
#include "tools/engine_demo/demo_assets.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/formats/image.h"
#include "engine/formats/plist.h"
#include "engine/formats/sheet_container.h"
#include "engine/formats/sprite_sheet.h"
#include "engine/platform/file_utils.h"
#include "tools/engine_demo/demo_pictures.h"

namespace zk::demo {
namespace {

using formats::PlistDict;
using formats::PlistValue;

// Empty data counts as a failure, so an encoder that yields nothing is reported here by file name
// and no zero-length file is written. The slash is added here, so `dir` is passed without one.
bool WriteBytes(const std::string& dir, const std::string& name,
                const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) {
    LogError("Engine demo: nothing to write for %s", name.c_str());
    return false;
  }
  return FileUtils::WriteFileAtomically(dir + "/" + name, bytes);
}

bool WriteText(const std::string& dir, const std::string& name, const std::string& text) {
  return WriteBytes(dir, name, std::vector<uint8_t>(text.begin(), text.end()));
}

bool WritePng(const std::string& dir, const std::string& name, const formats::Image& picture) {
  return WriteBytes(dir, name, formats::EncodePng(picture));
}

// The whole table is rendered in memory before the first file is written. Normal and pressed
// pictures of a widget share one size, as do the slider's bar and progress strip, so swapping or
// overlaying them does not shift the outline. A corner radius of half the height gives round ends:
// 20 for the 40-high toggles, 6 for the 12-high bar.
bool WritePictures(const std::string& dir) {
  const Color4B white{255, 255, 255, 255};
  const Color4B pink{236, 96, 160, 255};
  const Color4B pink_dark{170, 50, 110, 255};
  const Color4B teal{40, 170, 160, 255};
  const Color4B teal_dark{20, 110, 105, 255};
  const Color4B grey{120, 126, 145, 255};
  struct Picture {
    const char* name;
    formats::Image image;
  };
  const Picture pictures[] = {
      {assets::kSprite, RoundedBoxPicture(88, 88, 18, kSpriteColor, {255, 210, 120, 255}, 5)},
      {assets::kHueSource, RoundedBoxPicture(64, 64, 32, kHueSourceColor)},
      {assets::kSpark, DiscPicture(16, white)},
      {assets::kMenuItem, RoundedBoxPicture(70, 40, 10, pink, white, 2)},
      {assets::kMenuItemPressed, RoundedBoxPicture(70, 40, 10, pink_dark, white, 2)},
      {assets::kToggleOff, RoundedBoxPicture(70, 40, 20, grey, white, 2)},
      {assets::kToggleOn, RoundedBoxPicture(70, 40, 20, teal, white, 2)},
      {assets::kButton, RoundedBoxPicture(150, 44, 12, teal, white, 2)},
      {assets::kButtonPressed, RoundedBoxPicture(150, 44, 12, teal_dark, white, 2)},
      {assets::kListButton, RoundedBoxPicture(96, 34, 8, {90, 110, 200, 255}, white, 2)},
      {assets::kListButtonPressed, RoundedBoxPicture(96, 34, 8, {50, 65, 140, 255}, white, 2)},
      {assets::kSliderBar, RoundedBoxPicture(180, 12, 6, {80, 86, 105, 255})},
      {assets::kSliderProgress, RoundedBoxPicture(180, 12, 6, pink)},
      {assets::kSliderThumb, DiscPicture(26, white)},
      {assets::kSliderThumbPressed, DiscPicture(26, {255, 220, 235, 255})},
  };
  for (const Picture& p : pictures) {
    if (!WritePng(dir, p.name, p.image)) return false;
  }
  return true;
}

// Two 32 x 32 gems side by side in one sealed texture.
bool WriteSheet(const std::string& dir) {
  // The key is fetched first, so without one neither the texture nor its index is written.
  const std::optional<formats::SheetKey> key = formats::GetSheetKey();
  if (!key) {
    LogError("Engine demo: no sheet key to seal %s", assets::kSheetTexture);
    return false;
  }
  formats::Image texture = BlankPicture(64, 32);
  // Each gem is 28 x 28 inside a 32 x 32 cell, which leaves a 2-pixel clear border: the first
  // covers x 2 to 30, the second 34 to 62. Neighbouring frames therefore do not touch.
  PaintRoundedBox(texture, 2, 2, 28, 28, 6, {60, 120, 255, 255});
  PaintRoundedBox(texture, 34, 2, 28, 28, 14, {70, 220, 110, 255});
  const std::vector<uint8_t> sealed =
      formats::SealSheetContainer(formats::EncodePvrRgba8888(texture), *key);
  // The texture goes out before the index that names it, so a failed texture write leaves no new
  // index pointing at it.
  if (!WriteBytes(dir, assets::kSheetTexture, sealed)) return false;
  formats::SheetIndex index;
  index.texture_file = assets::kSheetTexture;
  index.texture_size = {64, 32};
  // These rectangles must match the cells painted above. Frame 0 is the left, blue gem and frame 1
  // the right, green one, in the order of kSheetFrames.
  index.frames.push_back({assets::kSheetFrames[0], Rect(0, 0, 32, 32), {}, false, {32, 32}});
  index.frames.push_back({assets::kSheetFrames[1], Rect(32, 0, 32, 32), {}, false, {32, 32}});
  return WriteText(dir, assets::kSheetIndex,
                   formats::WritePlist(formats::MakeSheetIndexPlist(index)));
}

// Taking a double makes whole literals such as 120 and fractions such as 1.5 end up as the same
// kind of plist value.
PlistValue Number(double v) {
  return PlistValue(PlistValue::Storage{v});
}

// A fountain of pink sparks rising and falling back.
bool WriteParticles(const std::string& dir) {
  // At the nominal values a spark leaves upwards at 215 and slows by 230 per second, so it peaks
  // after about 0.93 s, some 100 units up. It would be back at its start height after about 1.87
  // s, but its 1.5 s life ends first, on the way down at about 64 units. Changing speed, gravity
  // or lifespan alone alters that arc. The texture named last is the spark that WritePictures
  // writes into the same directory.
  const PlistDict definition = {
      {"maxParticles", Number(120)},
      {"particleLifespan", Number(1.5)},
      {"particleLifespanVariance", Number(0.3)},
      {"emitterType", Number(0)},
      {"duration", Number(-1)},
      {"angle", Number(90)},
      {"angleVariance", Number(12)},
      {"speed", Number(215)},
      {"speedVariance", Number(25)},
      {"gravityx", Number(0)},
      {"gravityy", Number(-230)},
      {"startParticleSize", Number(11)},
      {"startParticleSizeVariance", Number(3)},
      {"finishParticleSize", Number(3)},
      {"startColorRed", Number(1)},
      {"startColorGreen", Number(0.45)},
      {"startColorBlue", Number(0.75)},
      {"startColorAlpha", Number(1)},
      {"finishColorRed", Number(1)},
      {"finishColorGreen", Number(0.85)},
      {"finishColorBlue", Number(0.35)},
      {"finishColorAlpha", Number(0.15)},
      {"sourcePositionx", Number(0)},
      {"sourcePositiony", Number(0)},
      {"sourcePositionVariancex", Number(6)},
      {"sourcePositionVariancey", Number(0)},
      {"blendFuncSource", Number(770)},
      {"blendFuncDestination", Number(1)},
      {"textureFileName", PlistValue(PlistValue::Storage{std::string(assets::kSpark)})},
  };
  return WriteText(dir, assets::kParticles,
                   formats::WritePlist(PlistValue(PlistValue::Storage{definition})));
}

// A torso and a head on the root, an upper arm and a hand; "wave" swings the arm.
constexpr const char* kSkeletonJson = R"({
  "skeleton": {"spine": "4.1.0", "width": 120, "height": 150},
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "x": 14, "y": 30, "rotation": 30, "length": 60},
    {"name": "hand", "parent": "upper", "x": 60, "length": 46}
  ],
  "slots": [
    {"name": "upper", "bone": "upper", "attachment": "upper"},
    {"name": "hand", "bone": "hand", "attachment": "hand"},
    {"name": "torso", "bone": "root", "attachment": "torso"},
    {"name": "head", "bone": "root", "attachment": "head"}
  ],
  "skins": [{"name": "default", "attachments": {
    "torso": {"torso": {"y": 10, "width": 44, "height": 60}},
    "head": {"head": {"y": 58, "width": 36, "height": 36}},
    "upper": {"upper": {"x": 30, "width": 64, "height": 18}},
    "hand": {"hand": {"x": 22, "width": 50, "height": 14}}
  }}],
  "animations": {"wave": {"bones": {
    "upper": {"rotate": [{"value": -25}, {"time": 0.6, "value": 25}, {"time": 1.2, "value": -25}]},
    "hand": {"rotate": [{"value": 10}, {"time": 0.3, "value": 50}, {"time": 0.6, "value": 10},
                        {"time": 0.9, "value": 50}, {"time": 1.2, "value": 10}]}
  }}}
})";

// Paints the four body parts onto one 128 x 64 page and describes it in the atlas text. Region
// names must equal the attachment names in the skeleton's skin. The head is 28 x 28 on the page
// but 36 x 36 in the skin; the other three parts have the same size in both.
bool WriteSkeleton(const std::string& dir) {
  formats::Image page = BlankPicture(128, 64);
  PaintRoundedBox(page, 0, 0, 44, 60, 14, {250, 200, 70, 255});
  PaintRoundedBox(page, 48, 0, 64, 18, 9, {150, 110, 240, 255});
  PaintRoundedBox(page, 48, 22, 50, 14, 7, {240, 120, 200, 255});
  PaintRoundedBox(page, 100, 24, 28, 28, 14, {255, 224, 196, 255});
  // The first line names the page picture, and each `bounds` line repeats the x, y, width and
  // height of a box painted above. Moving a box means changing both, or the region will cut out
  // the wrong pixels.
  const std::string atlas = std::string(assets::kSkeletonPage) +
                            "\n"
                            "\tsize: 128, 64\n"
                            "\tfilter: Linear, Linear\n"
                            "torso\n"
                            "\tbounds: 0, 0, 44, 60\n"
                            "upper\n"
                            "\tbounds: 48, 0, 64, 18\n"
                            "hand\n"
                            "\tbounds: 48, 22, 50, 14\n"
                            "head\n"
                            "\tbounds: 100, 24, 28, 28\n";
  // `assets::kSkeletonJson` is the file name, while the unqualified kSkeletonJson is the JSON text
  // defined above.
  return WritePng(dir, assets::kSkeletonPage, page) &&
         WriteText(dir, assets::kSkeletonAtlas, atlas) &&
         WriteText(dir, assets::kSkeletonJson, kSkeletonJson);
}

}  // namespace

// The && chain stops at the first writer that fails, so later groups are not attempted.
bool WriteDemoAssets(const std::string& dir) {
  return WritePictures(dir) && WriteSheet(dir) && WriteParticles(dir) && WriteSkeleton(dir);
}

}  // namespace zk::demo
