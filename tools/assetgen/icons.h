// Pictures for round buttons that a child reads without words: each draws in
// a y-down canvas centred at (cx, cy) within a square of side `s`.
#pragma once

#include <cairo.h>

namespace assetgen {

void EyeIcon(cairo_t* cr, double cx, double cy, double s);                  // preview
void ShareIcon(cairo_t* cr, double cx, double cy, double s);                // three joined dots
void CameraIcon(cairo_t* cr, double cx, double cy, double s);               // save a photo
void StarIcon(cairo_t* cr, double cx, double cy, double s);                 // rate
void HouseIcon(cairo_t* cr, double cx, double cy, double s);                // home
void GearIcon(cairo_t* cr, double cx, double cy, double s);                 // settings
void NotesIcon(cairo_t* cr, double cx, double cy, double s, bool crossed);  // music on or off
void PlayIcon(cairo_t* cr, double cx, double cy, double s);
void CheckIcon(cairo_t* cr, double cx, double cy, double s);  // yes, done
void CrossIcon(cairo_t* cr, double cx, double cy, double s);  // no
void DressIcon(cairo_t* cr, double cx, double cy, double s);  // a dress of the catalogue
void FaceIcon(cairo_t* cr, double cx, double cy, double s);   // Zelki's made-up face

}  // namespace assetgen
