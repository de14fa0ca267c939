// The files the demo loads, written at start-up into a scratch directory:
// pictures, a sealed sprite sheet, a particle definition and a three-bone
// skeleton with its atlas and page picture.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace zk::demo {

// File and frame names, relative to the asset directory.
namespace assets {
inline constexpr const char* kSprite = "demo_sprite.png";
inline constexpr const char* kHueSource = "demo_hue.png";
inline constexpr const char* kSheetIndex = "demo_sheet.plist";
inline constexpr const char* kSheetTexture = "demo_sheet.pvr.ccz";
inline constexpr const char* kSheetFrames[2] = {"gem_blue.png", "gem_green.png"};
inline constexpr const char* kParticles = "demo_fountain.plist";
inline constexpr const char* kSpark = "demo_spark.png";
inline constexpr const char* kSkeletonJson = "demo_arm.json";
inline constexpr const char* kSkeletonAtlas = "demo_arm.atlas";
inline constexpr const char* kSkeletonPage = "demo_arm.png";
inline constexpr const char* kSkeletonAnimation = "wave";
inline constexpr const char* kMenuItem = "demo_menu_item.png";
inline constexpr const char* kMenuItemPressed = "demo_menu_item_on.png";
inline constexpr const char* kToggleOff = "demo_toggle_off.png";
inline constexpr const char* kToggleOn = "demo_toggle_on.png";
inline constexpr const char* kButton = "demo_button.png";
inline constexpr const char* kButtonPressed = "demo_button_on.png";
inline constexpr const char* kListButton = "demo_list_button.png";
inline constexpr const char* kListButtonPressed = "demo_list_button_on.png";
inline constexpr const char* kSliderBar = "demo_slider_bar.png";
inline constexpr const char* kSliderProgress = "demo_slider_progress.png";
inline constexpr const char* kSliderThumb = "demo_slider_thumb.png";
inline constexpr const char* kSliderThumbPressed = "demo_slider_thumb_on.png";
}  // namespace assets

// The plain sprite's colour (its centre shows it exactly).
inline constexpr Color4B kSpriteColor{255, 140, 0, 255};
// The hue source picture's colour before the shader turns it.
inline constexpr Color4B kHueSourceColor{230, 40, 40, 255};

// Writes every file into `dir` (which must exist). The sheet is sealed with
// the process-wide sheet key, which must be set. False after one log line
// naming the file that could not be written.
bool WriteDemoAssets(const std::string& dir);

}  // namespace zk::demo
