// Sandals, bangles, waistbands, necklaces, hand-held items, crowns, and the
// head layers of the dress-up doll (hair, earrings, make-up), each drawn where
// its bone and offset put it.
#include <cmath>

#include "Classes/DressupCatalogue.h"
#include "Classes/MakeupCatalogue.h"
#include "tools/assetgen/doll_geometry.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/makeup_art.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
using catalogue::DollLayer;

}  // namespace

// Draws a pair, one sandal per pass, 21 units either side of the doll's centre. The number added
// to item before ItemColour differs between the accessories here, so equal item numbers do not ask
// for the same colour index.
void DrawSandal(cairo_t* cr, int item) {
  const Rgb c = ItemColour(item + 7, 0.7, 0.9);
  for (int side : {-1, 1}) {
    const double x = kDollCentreX + side * 17 + side * 4;
    RoundedRect(cr, x - 14, kAnkleY - 24, 28 + side * 2, 8, 4);
    FillAndOutline(cr, Darker(c, 0.2), kAnkleY - 16, kAnkleY - 24);
    // Starts from an empty path so that the stroke below covers just the two strap lines, which
    // are separate subpaths of one stroke.
    cairo_new_path(cr);
    cairo_move_to(cr, x - 10, kAnkleY - 14);
    cairo_line_to(cr, x + 10, kAnkleY - 8);
    cairo_move_to(cr, x - 8, kAnkleY);
    cairo_line_to(cr, x + 8, kAnkleY);
    SetColour(cr, c);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Flower(cr, x + 4, kAnkleY - 10, 5, Lighter(c, 0.4), kGold);
  }
}

// Stacks one to three rings downwards from just above the wrist, 6 units apart: item 5 gives 1 + 5
// % 3 = 3 rings, at y offsets +6, 0 and -6.
void DrawBangles(cairo_t* cr, int item) {
  const Rgb c = ItemColour(item + 3);
  for (int i = 0; i < 1 + item % 3; ++i) {
    EllipsePath(cr, kRightWrist.x, kRightWrist.y + 6 - i * 6, 11, 4);
    SetColour(cr, Darker(c, 0.4));
    cairo_set_line_width(cr, 4.5);
    // Keeps the ellipse for the second stroke. The narrower coloured line over the 4.5 wide dark
    // one leaves a rim of 0.75 on both sides.
    cairo_stroke_preserve(cr);
    SetColour(cr, c);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  Gem(cr, kRightWrist.x, kRightWrist.y + 2, 2.5, kGold);
}

void DrawWaistband(cairo_t* cr, int item) {
  const Rgb c = ItemColour(item + 11);
  RoundedRect(cr, 300, kWaistY - 7, 70, 14, 5);
  FillAndOutline(cr, c, kWaistY + 7, kWaistY - 7, 1.6);
  cairo_new_path(cr);
  // The buckle alternates with the item number: a flower for even items, a gem for odd ones.
  if (item % 2 == 0) {
    Flower(cr, kDollCentreX, kWaistY, 9, Lighter(c, 0.4), kGold);
  } else {
    Gem(cr, kDollCentreX, kWaistY, 6, kGold);
  }
}

void DrawNecklace(cairo_t* cr, int item) {
  const Rgb c = ItemColour(item + 5);
  const double cy = kShoulderY - 8;
  cairo_move_to(cr, kDollCentreX - 18, kShoulderY + 4);
  // Both ends lie at kShoulderY + 4 and both control points at kShoulderY - 28, so the chain's
  // lowest point is kShoulderY - 20. The pendant's centre, cy - 18, is kShoulderY - 26, which
  // hangs it 6 units below that.
  cairo_curve_to(cr, kDollCentreX - 14, cy - 20, kDollCentreX + 14, cy - 20, kDollCentreX + 18,
                 kShoulderY + 4);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  // Every third item has a heart. The others have a gem whose size follows parity: 6 for item 1, 5
  // for item 2.
  if (item % 3 == 0) {
    HeartPath(cr, kDollCentreX, cy - 18, 7);
    FillAndOutline(cr, c, cy - 11, cy - 25, 1);
    cairo_new_path(cr);
  } else {
    Gem(cr, kDollCentreX, cy - 18, 5 + item % 2, c);
  }
}

// The remainder by six picks the object, so shapes repeat every six items while the colour index
// goes on counting: items 1 and 7 are both purses, asked for with 10 and 16.
void DrawHandOn(cairo_t* cr, int item) {
  const Rgb c = ItemColour(item + 9);
  const double x = kRightHand.x, y = kRightHand.y;
  switch (item % 6) {
    case 0:  // wand
      cairo_move_to(cr, x, y - 20);
      cairo_line_to(cr, x + 6, y + 50);
      SetColour(cr, kGoldDark);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      StarPath(cr, x + 7, y + 60, 14, 6, 5);
      FillAndOutline(cr, Lighter(c, 0.3), y + 74, y + 46);
      cairo_new_path(cr);
      break;
    case 1:  // purse
      RoundedRect(cr, x - 18, y - 46, 36, 28, 8);
      FillAndOutline(cr, c, y - 18, y - 46);
      // cairo_arc joins an existing current point to its start with a line, so the path is cleared
      // before the handle. The arc is centred on the purse's top edge, y - 18, and rises to y - 6.
      cairo_new_path(cr);
      cairo_arc(cr, x, y - 18, 12, 0, kPi);
      SetColour(cr, kGold);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      break;
    case 2:  // balloon
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + 10, y + 30, x - 10, y + 60, x, y + 90);
      SetColour(cr, kOutline);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      HeartPath(cr, x, y + 110, 22);
      FillAndOutline(cr, c, y + 130, y + 88);
      cairo_new_path(cr);
      break;
    case 3:  // flower bouquet
      // The middle flower stands 8 units higher, and the tint lightens by 0, 0.2 and 0.4 from left
      // to right.
      for (int i = 0; i < 3; ++i)
        Flower(cr, x - 10 + i * 10, y + 22 + (i % 2) * 8, 9, Lighter(c, i * 0.2), kGold);
      break;
    case 4:  // lollipop
      cairo_move_to(cr, x, y - 10);
      cairo_line_to(cr, x, y + 40);
      SetColour(cr, kWhite);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      EllipsePath(cr, x, y + 54, 16, 16);
      FillAndOutline(cr, c, y + 70, y + 38);
      cairo_new_path(cr);
      break;
    default:  // fan
      cairo_move_to(cr, x, y);
      // The arc spans 45 to 135 degrees. Because the path already starts at the hand, cairo adds
      // one straight edge to the arc and closing the path adds the other, which makes a wedge.
      cairo_arc(cr, x, y, 36, kPi * 0.25, kPi * 0.75);
      cairo_close_path(cr);
      FillAndOutline(cr, c, y + 36, y);
      cairo_new_path(cr);
      break;
  }
}

// The outline is a zigzag of 2 * spikes + 1 points across 56 units, with valleys at even i and
// peaks at odd i. The point i == spikes is the middle one, and it is raised by 6 only when it is a
// peak: with 3 or 5 spikes the centre reaches y + 32, with 4 spikes it is a valley at y + 10.
void DrawCrown(cairo_t* cr, int item) {
  const Rgb c = item % 3 == 0 ? Rgb{0.85, 0.85, 0.95} : kGold;
  const double y = kDollHead.cy + kHeadRy + 4, x = kDollHead.cx;
  const int spikes = 3 + item % 3;
  cairo_move_to(cr, x - 28, y - 4);
  for (int i = 0; i <= spikes * 2; ++i) {
    const double px = x - 28 + 56.0 * i / (spikes * 2);
    cairo_line_to(cr, px, y + (i % 2 == 0 ? 10 : 26 + (i == spikes ? 6 : 0)));
  }
  cairo_line_to(cr, x + 28, y - 4);
  cairo_close_path(cr);
  FillAndOutline(cr, c, y + 30, y - 4);
  cairo_new_path(cr);
  Gem(cr, x, y + 8, 4.5, ItemColour(item));
}

namespace {

// Draws dress-up doll layer `layer` with item numbers (a, b).
void DrawDollItem(cairo_t* cr, DollLayer layer, int a, int b) {
  // The head's layers are drawn as on the make-up portrait, on the doll's head.
  if (const FaceArt* art = DollFaceArt(layer)) return art->draw(cr, kDollHead, a, b);
  switch (layer) {
    case DollLayer::kSandal:
      DrawSandal(cr, a);
      break;
    case DollLayer::kBangles:
      DrawBangles(cr, a);
      break;
    case DollLayer::kWaistband:
      DrawWaistband(cr, a);
      break;
    case DollLayer::kNecklace:
      DrawNecklace(cr, a);
      break;
    case DollLayer::kHandOn:
      DrawHandOn(cr, a);
      break;
    case DollLayer::kCrown:
      DrawCrown(cr, a);
      break;
    // A layer that has neither face art nor a case here draws nothing. Only the face art uses b.
    default:
      break;
  }
}

}  // namespace

// Queues one task per doll layer, leaving out the dress, top and bottom layers. The place is
// worked out now, while the drawing happens when the task runs, so the task captures its values by
// copy and does not depend on the loop's variables.
void AddAccessoryTasks(std::vector<Task>& tasks) {
  using catalogue::DressupCategory;
  for (const auto& layer : catalogue::kDollLayers) {
    if (layer.shows == DressupCategory::kDress || layer.shows == DressupCategory::kTop ||
        layer.shows == DressupCategory::kBottom) {
      continue;
    }
    const catalogue::Point bone = BoneWorld(layer.bone);
    // A layer that does not follow its bone is anchored at the fixed sandal position, whatever its
    // offset says.
    const double ax =
        layer.follows_bone_position ? bone.x + layer.offset.x : catalogue::kSandalPosition.x;
    const double ay =
        layer.follows_bone_position ? bone.y + layer.offset.y : catalogue::kSandalPosition.y;
    const DollLayer id = layer.layer;
    tasks.push_back(
        {"accessories", [=](AssetStore& store) {
           auto add = [&](const std::string& name, int a, int b) {
             store.AddPicture(name, RenderAnchored([=](cairo_t* cr) { DrawDollItem(cr, id, a, b); },
                                                   ax, ay, kDollBox));
           };
           // Without a worn pattern there is just one picture, stored under first_image and drawn
           // as item 0.
           if (layer.worn_pattern.empty()) {
             add(std::string(layer.first_image), 0, 0);
           } else if (catalogue::PatternSlots(layer.worn_pattern) == 2) {
             // A pattern with two slots takes a set number and an item within that set; they reach
             // the drawing code as a and b.
             for (const auto& set : catalogue::kEyelashSets) {
               for (int n = 1; n <= set.items; ++n) {
                 add(catalogue::FormatPattern(layer.worn_pattern, {set.set, n}), set.set, n);
               }
             }
           } else {
             for (int n = layer.first_item; n <= layer.last_item; ++n) {
               // Styles without back hair get no file, in step with AddDressup, which lists only
               // kHairBackStyles for this layer.
               if (id == DollLayer::kHairBack && !catalogue::HasHairBack(n)) continue;
               add(catalogue::FormatPattern(layer.worn_pattern, n), n, 0);
             }
           }
         }});
  }
}

}  // namespace assetgen
