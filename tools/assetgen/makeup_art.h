// What the generator draws for the make-up activity, one row per face layer,
// per picture list's category and per tool card; the portrait, the dress-up
// doll's make-up layers, the thumbnails and the tool cards read these rows.
// A new make-up tool is its rows in makeup_art.cpp and its drawing functions.
#pragma once

#include <cairo.h>

#include <optional>
#include <string_view>

#include "Classes/DressupCatalogue.h"
#include "Classes/MakeupCatalogue.h"
#include "tools/assetgen/face.h"

namespace assetgen {

// Draws item `a` of a layer on a face of geometry `g` (the lashes: set `a`,
// item `b`).
using FaceItemDraw = void (*)(cairo_t* cr, const FaceGeom& g, int a, int b);

struct FaceArt {
  catalogue::FaceLayer layer;
  FaceItemDraw draw;
  // The dress-up doll's layer drawn the same way on its own head.
  std::optional<catalogue::DollLayer> doll = std::nullopt;
  bool design_size = false;  // kept at the portrait's size instead of trimmed to the drawing
};

// A thumbnail's drawing: item `item` of the list (of eyelash set `set`) on the portrait's face.
using ThumbDraw = void (*)(cairo_t* cr, const FaceGeom& g, int item, int set);

// A tool's picture on its card, in a 60 x 60 box at (15, 10), and the word beneath.
struct ToolCardArt {
  catalogue::MakeupToolKind kind;
  void (*tool)(cairo_t* cr);
  std::string_view label;
};

const FaceArt& FaceArtOf(catalogue::FaceLayer layer);
// The face row a doll layer shares; nullptr for a layer drawn elsewhere.
const FaceArt* DollFaceArt(catalogue::DollLayer layer);
// nullptr: the category's thumbnails come from the dress-up lists.
ThumbDraw ThumbArtOf(catalogue::MakeupCategory category);
// nullptr for the pencils and mascaras, which are drawn as themselves.
const ToolCardArt* ToolCardOf(catalogue::MakeupToolKind kind);

// The portrait's own pieces (makeup_face.cpp).
void DrawPortraitBase(cairo_t* cr, const FaceGeom& g, int a, int b);
void DrawPortraitDress(cairo_t* cr, const FaceGeom& g, int a, int b);
void DrawPortraitNecklace(cairo_t* cr, const FaceGeom& g, int a, int b);

// The tools drawn on their cards (tool_cards.cpp).
void DrawHairbrush(cairo_t* cr);
void DrawEyeWithLens(cairo_t* cr);
void DrawCottonPad(cairo_t* cr);
void DrawPalette(cairo_t* cr);
void DrawGlowSponge(cairo_t* cr);
void DrawBlushBrush(cairo_t* cr);
void DrawRedLipstick(cairo_t* cr);
void DrawGlossTube(cairo_t* cr);
void DrawEarringDrops(cairo_t* cr);
void DrawPendantNecklace(cairo_t* cr);
void DrawBindiJewel(cairo_t* cr);
void DrawNoseRingHoop(cairo_t* cr);

}  // namespace assetgen
