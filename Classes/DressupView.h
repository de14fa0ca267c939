// The dress-up activity: the animated doll dressed from the look state, two
// pages of category buttons, the thumbnail list of the open category, the
// flight and sparkle of a chosen item, and the menu bar with the hue slider.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "ActivityMenuBar.h"
#include "DressupCatalogue.h"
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
}  // namespace ui
}  // namespace zk

// The slider's hue manager: every slider event replaces it.
extern zk::RefPtr<HueManger> huemanger1;

class DressupView : public zk::Layer {
 public:
  static constexpr const char* kScreenName = "ZelkiDoll-2 : DressupView";
  static constexpr float kBusyTime = 0.5f;
  static constexpr float kFlightTime = 0.5f;
  static constexpr float kPageSlideTime = 0.5f;
  static constexpr float kArrowHoldTime = 1.0f;
  static constexpr uint8_t kArrowDimmed = 150;
  static constexpr uint8_t kArrowUsable = 200;
  static constexpr float kPageOffscreenX = 3000;
  static constexpr int kChosenButtonZ = 50;
  static constexpr int kThumbnailZ = 100;
  static constexpr int kScrollViewZ = 200;
  static constexpr int kPageZ = 5;
  static constexpr int kPanelZ = 3;
  static constexpr int kHintZ = 30;
  static constexpr float kScrollTime = 1.5f;
  // Where the bottom's sparkle goes: the doll's skirt.
  static constexpr float kBottomSparkleX = 384;
  static constexpr float kBottomSparkleY = 400;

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
  catalogue::DressupCategory GetActiveCategory() const { return activeCategory; }
  int GetPageIndex() const { return page_index_; }
  bool IsBusy() const { return busy_; }
  float GetSx() const { return sx_; }
  float GetSy() const { return sy_; }
  SkeletonSprite* GetLayer(catalogue::DollLayer layer) const {
    return layers_[static_cast<size_t>(layer)];
  }
  zk::skel::SkeletonAnimation* GetSkeleton() const { return skeleton_; }
  zk::Sprite* GetReferenceBackground() const { return reference_bg_; }
  zk::Sprite* GetBackground() const { return background_; }
  zk::Sprite* GetTitleLogo() const { return title_logo_; }
  zk::Sprite* GetCategoryButton(catalogue::DressupCategory category) const;
  zk::Layer* GetPage(int index) const {
    return index == 1 ? page1_ : index == 2 ? page2_ : nullptr;
  }
  zk::Sprite* GetNextButton() const { return next_; }
  zk::Sprite* GetBackButton() const { return back_; }
  zk::Layer* GetSidePanelLayer() const { return side_panel_layer_; }
  zk::Sprite* GetBottomPanel() const { return bottom_panel_; }
  zk::Sprite* GetSidePanel() const { return side_panel_; }
  zk::ui::ScrollView* GetScrollView() const { return scroll_; }
  const std::vector<zk::ui::Button*>& GetThumbnails(catalogue::DressupCategory category) const;
  zk::Sprite* GetSliderHint() const { return hint_; }
  ActivityMenuBar* GetMenuBar() const { return bar_.get(); }
  // The hue manager each group got when the screen was built.
  HueManger* GetGroupManager(catalogue::DressupHueGroup group) const;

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
  SkeletonSprite* L(catalogue::DollLayer layer) const { return GetLayer(layer); }
  void SetImage(catalogue::DollLayer layer, int n);
  void SetShown(std::initializer_list<catalogue::DollLayer> layers, bool shown);
  // The doll layer an accessory category is worn on.
  static std::optional<catalogue::DollLayer> WornLayer(catalogue::DressupCategory category);
  void TakeOff(std::optional<catalogue::DollLayer> worn);
  void PutOn(catalogue::DollLayer worn, int n);
  float InnerWidth() const;

  float w_ = 0, h_ = 0, sx_ = 1, sy_ = 1;
  zk::Sprite* reference_bg_ = nullptr;
  zk::Sprite* background_ = nullptr;
  zk::Sprite* title_logo_ = nullptr;
  zk::skel::SkeletonAnimation* skeleton_ = nullptr;
  std::array<SkeletonSprite*, std::size(catalogue::kDollLayers)> layers_{};
  zk::Layer* side_panel_layer_ = nullptr;
  zk::Sprite* bottom_panel_ = nullptr;
  zk::Sprite* side_panel_ = nullptr;
  zk::Layer* page1_ = nullptr;
  zk::Layer* page2_ = nullptr;
  std::array<zk::Sprite*, std::size(catalogue::kDressupCategories)> category_buttons_{};
  zk::Sprite* next_ = nullptr;
  zk::Sprite* back_ = nullptr;
  zk::Size cell_{};
  zk::ui::ScrollView* scroll_ = nullptr;
  std::array<std::vector<zk::ui::Button*>, std::size(catalogue::kDressupCategories)> thumbnails_;
  zk::Sprite* hint_ = nullptr;
  std::unique_ptr<ActivityMenuBar> bar_;
  std::array<zk::RefPtr<HueManger>, std::size(catalogue::kDressupHueGroups)> group_managers_;

  int page_index_ = 1;
  catalogue::DressupCategory activeCategory = catalogue::DressupCategory::kDress;
  bool busy_ = false;
};
