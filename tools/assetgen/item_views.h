// How one dress-up item is shown on its own, away from the doll: its drawing in
// skeleton units and the world box to look for it in. The thumbnails and the
// category buttons both draw items through these views, so a button shows the
// same kind of picture as the list it opens.
#pragma once

#include "Classes/DressupCatalogue.h"
#include "tools/assetgen/canvas.h"

namespace assetgen {

struct ItemView {
  WorldDraw draw;   // nothing for the background category (a landscape, not an item)
  WorldBox search;  // where the drawing lies
};

ItemView DressupItemView(catalogue::DressupCategory category, int item);

}  // namespace assetgen
