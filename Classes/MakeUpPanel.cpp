/*
 * Works on the nodes in MakeUpNodes and keeps no state of its own. Visibility, scale and position
 * are read from and written to the nodes, and the chosen items come from the look state. ShowList
 * relies on HideAllscrolls so that a single picture list shows at a time, and FacePicture yields
 * the image name that SetFaceImage can put on a layer.
 */
#include "Classes/MakeUpPanel.h"

#include "Classes/LookState.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"

namespace makeup_panel {
namespace {

constexpr float kListScrollTime = 1.5f;

}  // namespace

// Pages count from 1 and the array from 0, so page 3 is pages[2]. The comparison with 0 is exact:
// a page still sliding in does not count as on screen until it has arrived.
bool PageOnScreen(const MakeUpNodes& nodes, int page) {
  if (page < 1 || page > catalogue::kMakeupPageCount) return false;
  return nodes.pages[static_cast<size_t>(page - 1)]->GetPosition().x == 0;
}

bool PanelVisible(const MakeUpNodes& nodes) {
  return nodes.bottom_panel->IsVisible();
}

void HideAllscrolls(const MakeUpNodes& nodes) {
  for (const auto& list : nodes.lists) {
    for (zk::ui::Button* button : list) button->SetScale(0);
  }
}

// `which` indexes both the catalogue's lists and nodes.lists, so the two must keep the same order.
// Hiding works through scale 0, so giving the buttons scale sx is enough to bring them back.
void ShowList(const MakeUpNodes& nodes, catalogue::MakeupList which, float sx, float sy) {
  const catalogue::MakeupPictureList& list = catalogue::GetPictureList(which);
  HideAllscrolls(nodes);
  for (zk::ui::Button* button : nodes.lists[static_cast<size_t>(which)]) button->SetScale(sx);
  nodes.scroll->SetInnerContainerSize({nodes.side_panel->GetContentSize().width * sx,
                                       catalogue::kListCellHeight * sy * list.height_factor});
  nodes.scroll->ScrollToBottom(kListScrollTime, true);
}

void SetSliderPercent(const MakeUpNodes& nodes, float percent) {
  // The cast drops the fraction: 37.9 sets the slider to 37.
  if (nodes.slider) nodes.slider->SetPercent(static_cast<int>(percent));
}

void ShowSlider(const MakeUpNodes& nodes, float percent) {
  if (!nodes.slider) return;
  nodes.slider->SetVisible(true);
  SetSliderPercent(nodes, percent);
}

void StopPencilsAndMascaras(const MakeUpNodes& nodes) {
  for (zk::Sprite* pencil : nodes.pencils) pencil->StopAllActions();
  for (zk::Sprite* mascara : nodes.mascaras) mascara->StopAllActions();
}

// LookItem returns nullptr outside the Item group and is dereferenced unchecked, so a category's
// item must be an Item value. The same holds for its set in FacePicture.
int ChosenItem(const catalogue::FaceLayerInfo& layer) {
  const catalogue::MakeupCategoryInfo* category = catalogue::FindMakeupCategory(layer.shows);
  return category ? *LookItem(category->item) : 0;
}

std::string FacePicture(const catalogue::FaceLayerInfo& layer, int item) {
  const catalogue::MakeupCategoryInfo* category = catalogue::FindMakeupCategory(layer.shows);
  if (category && category->set && catalogue::PatternSlots(layer.pattern) == 2) {
    return catalogue::FormatPattern(layer.pattern, {*LookItem(*category->set), item});
  }
  return catalogue::FormatPattern(layer.pattern, item);
}

// The node's current transform is applied, so the point stays on the same spot of the portrait
// when the background is moved or scaled.
zk::Vec2 FacePoint(const MakeUpNodes& nodes, catalogue::Point p) {
  return nodes.reference_background->NodeToParentTransform().Apply({p.x, p.y});
}

zk::Vec2 DollPoint(const MakeUpNodes& nodes, catalogue::Point p) {
  return nodes.Face(catalogue::FaceLayer::kBaseDoll)->NodeToParentTransform().Apply({p.x, p.y});
}

void SetFaceImage(const MakeUpNodes& nodes, catalogue::FaceLayer layer, const std::string& image) {
  zk::Sprite* sprite = nodes.Face(layer);
  if (catalogue::GetFaceLayer(layer).source == catalogue::ImageSource::kSheetFrame) {
    sprite->SetSpriteFrame(image);
  } else {
    sprite->SetTexture(image);
  }
}

}  // namespace makeup_panel
