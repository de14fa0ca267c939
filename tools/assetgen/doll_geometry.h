// Where the dress-up doll stands in skeleton units (y up) and where its bones
// are, chosen so the layer offsets of the catalogue land garments on the body.
#pragma once

#include <cairo.h>

#include <string_view>

#include "Classes/AssetCatalogue.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/face.h"

namespace assetgen {

struct BoneSetup {
  std::string_view name;
  std::string_view parent;  // empty for the root
  catalogue::Point world;   // setup position; no bone is rotated or scaled in the setup pose
};

inline constexpr BoneSetup kDollBoneSetup[] = {
    {"root", "", {0, 0}},
    {"body", "root", {335, 470}},
    {"torso", "body", {335, 560}},
    {"head", "torso", {338, 742}},
    {"neckless", "torso", {333, 674}},
    {"top", "torso", {303, 773}},
    {"dress", "torso", {313, 591}},
    {"waistband", "torso", {338, 580}},
    {"hand_on", "torso", {480, 470}},
    {"bottom", "body", {317, 400}},
    {"shoe", "root", {313, 102}},
};

inline constexpr FaceGeom kDollHead = {338, 755, 1};
inline constexpr double kShoulderY = 660, kWaistY = 560, kHipY = 470, kKneeY = 300;
inline constexpr double kAnkleY = 150, kDollCentreX = 335;
inline constexpr catalogue::Point kRightHand = {442, 478};
inline constexpr catalogue::Point kRightWrist = {440, 500};
inline constexpr catalogue::Point kLeftHand = {262, 478};
// Everything of the doll lies inside this box (skeleton units).
inline constexpr WorldBox kDollBox = {120, 40, 600, 960};

void DrawLegs(cairo_t* cr);
void DrawTorso(cairo_t* cr);  // torso, arms and neck

}  // namespace assetgen

namespace assetgen {

constexpr catalogue::Point BoneWorld(std::string_view name) {
  for (const auto& bone : kDollBoneSetup) {
    if (bone.name == name) return bone.world;
  }
  return {0, 0};
}

}  // namespace assetgen
