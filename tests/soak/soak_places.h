// Where a finger can do something on the running scene, read from the tree
// alone: widgets that would claim a touch, menu items, and every drawn sprite
// (the front screens and the activities hit-test sprites on touch-began).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace zk {
class Node;
}

namespace soak {

enum class PlaceKind {
  kButton,
  kThumbnail,
  kMenuItem,
  kSlider,
  kScrollView,
  kSmallSprite,
  kSprite
};

const char* PlaceKindName(PlaceKind kind);

struct Place {
  PlaceKind kind;
  // Window pixels, origin bottom-left, already cut to the window and to
  // clipping scroll views.
  zk::Rect rect;
  int tag = -1;
  std::string type;  // the node's class or engine type, for the report
};

// Every place of the subtree of `root`, in draw order.
std::vector<Place> FindPlaces(const zk::Node* root, zk::Size window);

// How strongly the monkey prefers a kind: buttons, thumbnails, menu items and
// the slider most, small sprites (tools, sponges, front-screen buttons) next,
// large pictures (backgrounds, the doll) least.
double PlaceWeight(PlaceKind kind);

}  // namespace soak
