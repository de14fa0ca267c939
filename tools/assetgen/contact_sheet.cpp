// A review picture: dressed dolls, made-up faces and every thumbnail.
#include <cstdio>
#include <fstream>

#include "tools/assetgen/doll_geometry.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/makeup_geometry.h"

namespace assetgen {
namespace {

// Paints from back to front, so the order of calls decides what covers what: back hair and back
// skirt, body, dress, face, then front parts and jewellery. Moving a call changes the overlap.
void DressedDoll(cairo_t* cr, int dress, int hair, int accessory) {
  DrawHairBack(cr, kDollHead, hair);
  DrawDressLayer(cr, dress, GarmentPart::kBack);
  DrawDressLayer(cr, dress, GarmentPart::kBackGold);
  DrawLegs(cr);
  DrawTorso(cr);
  DrawHead(cr, kDollHead);
  // The remainder keeps the number within 1 to 5: accessory 10 gives 1.
  DrawSandal(cr, accessory % 5 + 1);
  DrawDressLayer(cr, dress, GarmentPart::kBase);
  DrawDressLayer(cr, dress, GarmentPart::kGold);
  DrawBangles(cr, accessory);
  DrawEyeShadow(cr, kDollHead, accessory % 10 + 1);
  DrawEyes(cr, kDollHead);
  DrawLens(cr, kDollHead, accessory % 5 + 1);
  DrawLashesOpen(cr, kDollHead, 2, 2);
  DrawEyebrows(cr, kDollHead, 1);
  DrawLips(cr, kDollHead, accessory + 2);
  DrawBlush(cr, kDollHead, 1);
  DrawDressLayer(cr, dress, GarmentPart::kFront);
  DrawDressLayer(cr, dress, GarmentPart::kFrontGold);
  DrawWaistband(cr, accessory);
  DrawNecklace(cr, accessory);
  DrawHandOn(cr, accessory);
  // Front hair comes after the face and necklace but before earrings and crown, which stay on top.
  DrawHairFront(cr, kDollHead, hair);
  DrawEarrings(cr, kDollHead, accessory);
  DrawCrown(cr, accessory);
}

}  // namespace

void DrawMadeUpFace(cairo_t* cr, int look);

// Fills the top 900 pixels with four dolls and four faces, and puts the thumbnails in a grid
// below.
bool WriteContactSheet(const AssetStore& store, const std::string& path) {
  const auto files = store.Files();
  std::vector<zk::formats::Image> thumbs;
  for (const auto& [name, bytes] : files) {
    if (name.rfind("thumb_", 0) != 0 && name.rfind("Thumb_", 0) != 0) continue;
    // A thumbnail that does not decode is skipped and leaves no gap in the grid.
    if (auto image = zk::formats::DecodePng(bytes, name)) thumbs.push_back(std::move(*image));
  }
  constexpr int kCell = 64, kColumns = 30;
  // Rounds up, so 31 thumbnails take two rows; none take zero and the sheet is 900 high.
  const int rows = (static_cast<int>(thumbs.size()) + kColumns - 1) / kColumns;
  Canvas canvas(kColumns * kCell, 900 + rows * kCell);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 0, 0, canvas.width(), canvas.height());
  SetColour(cr, {1, 0.95, 0.98});
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) {
    // Steps through dresses 1, 8, 15, 22, hair 2, 7, 12, 17 and accessories 1, 4, 7, 10.
    const int dress = 1 + i * 7, hair = 2 + i * 5, accessory = 1 + i * 3;
    const auto doll =
        RenderBox([=](cairo_t* c) { DressedDoll(c, dress, hair, accessory); }, kDollBox);
    PaintFitted(cr, doll, i * 250, 0, 250, 440);
  }
  for (int i = 0; i < 4; ++i) {
    const auto face = RenderBox([=](cairo_t* c) { DrawMadeUpFace(c, i); }, {150, 250, 680, 900});
    const int column = i % 2, row = i / 2;
    // Faces form a two by two grid right of the dolls, which end at x 1000. The second row ends at
    // 890, clear of the thumbnails.
    PaintFitted(cr, face, 1000 + column * 460, row * 450, 450, 440);
  }
  for (size_t i = 0; i < thumbs.size(); ++i) {
    const size_t column = i % kColumns, row = i / kColumns;
    PaintFitted(cr, thumbs[i], static_cast<double>(column) * kCell,
                900 + static_cast<double>(row) * kCell, kCell, kCell);
  }
  const auto bytes = zk::formats::EncodePng(canvas.ToImage());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A file that failed to open is caught here too, because writing to it leaves the stream in a
  // failed state.
  if (!out) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

void DrawMadeUpFace(cairo_t* cr, int look) {
  const FaceGeom& g = kPortraitHead;
  // Looks 0 to 3 use hair 4, 9, 14 and 19; the other numbers also derive from `look`, so each face
  // differs.
  const int hair = 4 + look * 5;
  DrawHairBack(cr, g, hair);
  // The base doll and dress come from the make-up face drawing.
  cairo_save(cr);
  cairo_move_to(cr, 130, 0);
  cairo_restore(cr);
  DrawNeck(cr, g, 50);
  DrawHead(cr, g);
  DrawEyeShadow(cr, g, look * 3 + 1);
  DrawEyebrows(cr, g, look + 1);
  DrawEyes(cr, g);
  DrawLens(cr, g, look + 1);
  DrawLashesOpen(cr, g, look + 1, 2);
  DrawLips(cr, g, look * 4 + 2);
  DrawBlush(cr, g, look + 2);
  // Only looks 1 and 3 get the shine, so the sheet shows faces with and without it.
  if (look % 2 == 1) DrawCheekShine(cr, g);
  DrawBindi(cr, g, look + 1);
  DrawNoseRing(cr, g, look + 3);
  DrawHairFront(cr, g, hair);
  DrawEarrings(cr, g, look * 2 + 1);
}

}  // namespace assetgen
