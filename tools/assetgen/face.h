// The doll's head, face features, make-up and face jewellery, drawn around a
// head centre at a unit scale: the dress-up doll uses unit 1, the make-up
// portrait a larger one, so both activities show the same face.
#pragma once

#include <cairo.h>

namespace assetgen {

struct FaceGeom {
  double cx = 0, cy = 0, u = 1;  // head centre (world, y up) and scale
  double X(double ux) const { return cx + ux * u; }
  double Y(double uy) const { return cy + uy * u; }
};

void DrawHead(cairo_t* cr, const FaceGeom& g);  // face, ears and a soft smile, no eyes
void DrawNeck(cairo_t* cr, const FaceGeom& g, double length);
void DrawEyes(cairo_t* cr, const FaceGeom& g);  // whites, dark pupils
void DrawLens(cairo_t* cr, const FaceGeom& g, int item);
void DrawEyebrows(cairo_t* cr, const FaceGeom& g, int item);
void DrawLashesOpen(cairo_t* cr, const FaceGeom& g, int set, int item);
void DrawLashesClosed(cairo_t* cr, const FaceGeom& g, int set, int item);
void DrawEyeShadow(cairo_t* cr, const FaceGeom& g, int item);
void DrawEyeShine(cairo_t* cr, const FaceGeom& g);
void DrawLips(cairo_t* cr, const FaceGeom& g, int item);
void DrawBlush(cairo_t* cr, const FaceGeom& g, int item);
void DrawCheekShine(cairo_t* cr, const FaceGeom& g);
void DrawBindi(cairo_t* cr, const FaceGeom& g, int item);
void DrawNoseRing(cairo_t* cr, const FaceGeom& g, int item);
void DrawEarrings(cairo_t* cr, const FaceGeom& g, int item);
void DrawHairFront(cairo_t* cr, const FaceGeom& g, int style);
void DrawHairBack(cairo_t* cr, const FaceGeom& g, int style);  // only for styles with a back
// The hair around the head of style 1 (which has no back picture): the front
// picture draws it around the face; the title doll's back picture is all of it.
void SignatureHairVolume(cairo_t* cr, const FaceGeom& g);

// Feature places in head units, for registration checks and hit regions.
inline constexpr double kEyeDx = 24, kEyeDy = 4;
inline constexpr double kLipDy = -44;
inline constexpr double kCheekDx = 32, kCheekDy = -18;
inline constexpr double kHeadRx = 50, kHeadRy = 60;

}  // namespace assetgen
