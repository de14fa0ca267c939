// What the make-up activity does with its nodes alone: which page is on
// screen, the picture lists in the side panel, the slider, the pencils' and
// mascaras' pulses, face pictures and the two pixel spaces of the portrait.
// The build, the tools and the rubbing all use it; it knows none of them.
#pragma once

#include <string>

#include "Classes/MakeUpNodes.h"
#include "Classes/MakeupCatalogue.h"
#include "engine/core/math.h"

namespace makeup_panel {

// Whether page 1..8 stands on screen; false for another number.
bool PageOnScreen(const MakeUpNodes& nodes, int page);
bool PanelVisible(const MakeUpNodes& nodes);

// Every picture button to scale 0.
void HideAllscrolls(const MakeUpNodes& nodes);
// Only `list` shows (scale sx), the scroll view sized for it and scrolled to its first pictures.
void ShowList(const MakeUpNodes& nodes, catalogue::MakeupList list, float sx, float sy);

void SetSliderPercent(const MakeUpNodes& nodes, float percent);
void ShowSlider(const MakeUpNodes& nodes, float percent);
void StopPencilsAndMascaras(const MakeUpNodes& nodes);

// A point of the reference background's or the base doll's picture in the
// activity's coordinates.
zk::Vec2 FacePoint(const MakeUpNodes& nodes, catalogue::Point p);
zk::Vec2 DollPoint(const MakeUpNodes& nodes, catalogue::Point p);
// The item the look has chosen for a face layer's category (below 1: none;
// 0 for a layer that shows no category), and the layer's picture of `item`
// (a two-number pattern takes the category's set first).
int ChosenItem(const catalogue::FaceLayerInfo& layer);
std::string FacePicture(const catalogue::FaceLayerInfo& layer, int item);
// A new picture for a face layer, from its sheet frame or its file as the layer keeps them.
void SetFaceImage(const MakeUpNodes& nodes, catalogue::FaceLayer layer, const std::string& image);

}  // namespace makeup_panel
