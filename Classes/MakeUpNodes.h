// The nodes of the make-up activity that its code keeps plain references to.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

#include "Classes/MakeupCatalogue.h"

namespace zk {
class Node;
class Sprite;
namespace ui {
class Button;
class ScrollView;
class Slider;
}  // namespace ui
}  // namespace zk

// Every node the activity keeps a plain reference to; all are children of the
// activity or of its layers. A picture that could not be loaded still gets an
// empty sprite, so the handlers never meet a missing layer or tool.
struct MakeUpNodes {
  static constexpr size_t kListCount = std::size(catalogue::kMakeupPictureLists);
  static constexpr int kCleanerCount = 5;

  zk::Sprite* reference_background = nullptr;
  zk::Sprite* background = nullptr;
  zk::Sprite* title = nullptr;
  std::array<zk::Sprite*, std::size(catalogue::kFaceLayers)> face{};  // by catalogue::FaceLayer

  zk::Sprite* eyelid_region = nullptr;
  zk::Sprite* cheek_region = nullptr;
  zk::Sprite* lip_region = nullptr;
  zk::Sprite* probe = nullptr;

  zk::Node* panel_layer = nullptr;
  zk::Sprite* bottom_panel = nullptr;
  zk::Sprite* side_panel = nullptr;
  zk::ui::ScrollView* scroll = nullptr;

  std::array<zk::Node*, catalogue::kMakeupPageCount> pages{};
  // The tools that stand once on their page, by catalogue::MakeupToolKind.
  std::array<zk::Sprite*, catalogue::MakeupToolKindCount()> tools{};
  std::array<zk::Sprite*, kCleanerCount> cleaners{};  // pages 2..6
  std::array<zk::Sprite*, catalogue::kEyebrowPencilCount> pencils{};
  std::array<zk::Sprite*, 4> mascaras{};  // left to right: sets 1..4
  zk::Sprite* finish_button = nullptr;
  zk::Sprite* next_button = nullptr;
  zk::Sprite* back_button = nullptr;

  // In the order of catalogue::kMakeupPictureLists.
  std::array<std::vector<zk::ui::Button*>, kListCount> lists;

  zk::Sprite* eye_glow_sponge = nullptr;
  zk::Sprite* cheek_sponge = nullptr;
  zk::Sprite* remover_sponge = nullptr;

  zk::ui::Slider* slider = nullptr;
  zk::Sprite* hand = nullptr;

  zk::Sprite* Face(catalogue::FaceLayer layer) const { return face[static_cast<size_t>(layer)]; }

  // The slot of a tool standing once on its page; nullptr for the cleaners,
  // pencils and mascaras, which stand several times.
  zk::Sprite** ToolSlot(catalogue::MakeupToolKind kind) {
    return catalogue::StandsOnce(kind) ? &tools[static_cast<size_t>(kind)] : nullptr;
  }
  zk::Sprite* Region(catalogue::HitRegion region) const {
    switch (region) {
      case catalogue::HitRegion::kEyelid:
        return eyelid_region;
      case catalogue::HitRegion::kCheek:
        return cheek_region;
      case catalogue::HitRegion::kLip:
        return lip_region;
    }
    return nullptr;
  }
  zk::Sprite* Tool(catalogue::MakeupToolKind kind) const {
    zk::Sprite** slot = const_cast<MakeUpNodes*>(this)->ToolSlot(kind);
    return slot ? *slot : nullptr;
  }
};
