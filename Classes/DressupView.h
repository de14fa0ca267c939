// The dress-up activity: the animated doll dressed from the look state, two
// pages of category buttons, the thumbnail list of the open category, the
// flight and sparkle of a chosen item, and the menu bar with the hue slider.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "Classes/ActivityMenuBar.h"
#include "Classes/DressupCatalogue.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

class HueManger;
class SkeletonSprite;

namespace zk {
class Sprite;
class Touch;
namespace skel {
class SkeletonAnimation;
}
namespace ui {
class Button;
class ScrollView;
class Slider;
}  // namespace ui
}  // namespace zk

// Every node the activity keeps a plain reference to; all are children of the
// activity or of its layers, owned by the scene graph.
struct DressupNodes {
  static constexpr size_t kCategoryCount = std::size(catalogue::kDressupCategories);

  zk::Sprite* reference_background = nullptr;
  zk::Sprite* background = nullptr;
  zk::Sprite* title = nullptr;
  zk::skel::SkeletonAnimation* skeleton = nullptr;
  std::array<SkeletonSprite*, std::size(catalogue::kDollLayers)> layers{};  // by DollLayer

  zk::Layer* panel_layer = nullptr;  // the side panel and the thumbnails
  zk::Sprite* bottom_panel = nullptr;
  zk::Sprite* side_panel = nullptr;
  zk::ui::ScrollView* scroll = nullptr;

  std::array<zk::Layer*, 2> pages{};
  std::array<zk::Sprite*, kCategoryCount> category_buttons{};  // by code - 1
  zk::Sprite* next_button = nullptr;
  zk::Sprite* back_button = nullptr;
  std::array<std::vector<zk::ui::Button*>, kCategoryCount> thumbnails;  // by code - 1

  zk::ui::Slider* slider = nullptr;
  zk::Sprite* hand = nullptr;  // the slider hint

  SkeletonSprite* Layer(catalogue::DollLayer layer) const {
    return layers[static_cast<size_t>(layer)];
  }
  // Page 1 or 2; nullptr for another index.
  zk::Layer* Page(int index) const {
    return index == 1 || index == 2 ? pages[static_cast<size_t>(index - 1)] : nullptr;
  }
  // nullptr (an empty list) for kNone or a code out of range.
  zk::Sprite* CategoryButton(catalogue::DressupCategory category) const;
  const std::vector<zk::ui::Button*>& Thumbnails(catalogue::DressupCategory category) const;
};

class DressupView : public zk::Layer {
 public:
  static constexpr const char* kScreenName = "ZelkiDoll-2 : DressupView";
  static constexpr float kBusyTime = 0.5f;
  static constexpr float kFlightTime = 0.5f;
  static constexpr float kPageSlideTime = 0.5f;
  static constexpr float kArrowHoldTime = 1.0f;
  static constexpr uint8_t kArrowDimmed = catalogue::kPageArrowDimmed;
  static constexpr uint8_t kArrowUsable = catalogue::kPageArrowUsable;
  static constexpr float kPageOffscreenX = 3000;
  static constexpr int kChosenButtonZ = 50;
  static constexpr int kThumbnailZ = 100;
  static constexpr int kScrollViewZ = 200;
  static constexpr int kPageZ = 5;
  // The worn sandals drawn again over the bottom panel and the category
  // buttons, which stand at the doll's feet.
  static constexpr int kFeetInFrontZ = 6;
  static constexpr int kPanelZ = 3;
  static constexpr int kHintZ = 30;
  static constexpr float kScrollTime = 1.5f;
  // Where the bottom's sparkle goes: the doll's skirt.
  static constexpr float kBottomSparkleX =
      catalogue::DressupCategoryRow(catalogue::DressupCategory::kBottom).sparkle_at.x;
  static constexpr float kBottomSparkleY =
      catalogue::DressupCategoryRow(catalogue::DressupCategory::kBottom).sparkle_at.y;

  static zk::Scene* createScene();
  static DressupView* create();
  bool Init() override;
  const char* ClassName() const override { return "DressupView"; }

  void Update(float dt) override;
  // A preview does not outlive the visit: the next activity answers its taps.
  void OnExit() override;

  // --- behaviour
  void onOptionButtonCallback(zk::ui::Button* button);
  void HideAllscrolls();
  void MoveParticle();
  void ApplyItem(float dt);
  void ToolCompleteParticle();
  void ApplyEnable(float dt);

  // --- state and nodes
  const DressupNodes& Nodes() const { return nodes_; }
  ActivityMenuBar* GetMenuBar() const { return bar_; }
  catalogue::DressupCategory GetActiveCategory() const { return activeCategory; }
  int GetPageIndex() const { return page_index_; }
  bool IsBusy() const { return busy_; }
  float GetSx() const { return sx_; }
  float GetSy() const { return sy_; }
  // The hue manager each group got when the screen was built.
  HueManger* GetGroupManager(catalogue::DressupHueGroup group) const;
  // The slider's current hue manager.
  HueManger* GetHueManager() const { return huemanger1.Get(); }

 public:
  DressupView();
  ~DressupView() override;

 private:
  bool OnTouchBegan(zk::Touch* touch);
  bool ConfirmationOpen() const;
  void BuildDoll();
  void DressFromLook();
  void BuildMakeupFromLook();
  void ReleaseUnshownFirstImages();
  void ApplyHueStates();
  void BuildPanels();
  void BuildThumbnails();
  void BuildMenuBar();
  void OpenCategory(catalogue::DressupCategory category);
  void ShowCategory(catalogue::DressupCategory category);
  void NextPage();
  void PreviousPage();
  SkeletonSprite* L(catalogue::DollLayer layer) const { return nodes_.Layer(layer); }
  void SetImage(catalogue::DollLayer layer, int n);
  void SetShown(std::initializer_list<catalogue::DollLayer> layers, bool shown);
  void TakeOff(std::optional<catalogue::DollLayer> worn);
  // Fits item `n` of a category as its row says (ApplyItem).
  void Fit(const catalogue::DressupCategoryInfo& info, int n);
  float InnerWidth() const;

  float w_ = 0, h_ = 0, sx_ = 1, sy_ = 1;
  float fit_ = 1;  // the side panel and its thumbnails
  DressupNodes nodes_;
  zk::Size cell_{};
  ActivityMenuBar* bar_ = nullptr;
  std::array<zk::RefPtr<HueManger>, std::size(catalogue::kDressupHueGroups)> group_managers_;
  // The slider's hue manager: every slider event replaces it (the menu bar
  // writes it), and holding it keeps it beyond the frame it was made in.
  zk::RefPtr<HueManger> huemanger1;

  int page_index_ = 1;
  catalogue::DressupCategory activeCategory = catalogue::DressupCategory::kDress;
  bool busy_ = false;
};
