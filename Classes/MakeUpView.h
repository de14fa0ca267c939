// The make-up activity: a portrait of the doll built as a stack of face
// layers, eight tool pages, one scroll list holding the fourteen picture
// lists, the sponges that rub glow on and the cleaner that wipes make-up off.
// Choices go to the look state the moment they are made.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Classes/HueManger.h"
#include "Classes/MakeUpNodes.h"
#include "Classes/MakeUpPanel.h"
#include "Classes/MakeupCatalogue.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace zk {
class Node;
class Sprite;
class Touch;
namespace ui {
class Button;
class ScrollView;
class Slider;
}  // namespace ui
}  // namespace zk

class ActivityMenuBar;

class MakeUpView : public zk::Layer {
 public:
  static constexpr const char* kScreenName = "ZelkiDoll-2 : MakeUpView";
  static constexpr float kItemDelay = 0.5f;
  static constexpr float kPageBlock = 1.0f;
  static constexpr uint8_t kPageUsableOpacity = catalogue::kPageArrowUsable;

  static zk::Scene* createScene();
  static MakeUpView* create();

  bool Init() override;
  const char* ClassName() const override { return "MakeUpView"; }
  void Update(float dt) override;
  // A preview does not outlive the visit: the next activity answers its taps.
  void OnExit() override;

  // Picture and item handling.
  void onOptionButtonCallback(zk::Ref* sender);
  void ApplyItem(float dt);
  void ApplyEnable(float dt);
  void ApplyParticle();
  void MoveParticle();
  void MoveItem();
  void HideAllscrolls() { makeup_panel::HideAllscrolls(nodes_); }
  // The blink layers during rubbing.
  void EyeCloseAnimation();
  void EyeOpenAnimation();

  // Touch handlers, public so the menu bar's tests and the runner can drive them.
  bool OnTouchBegan(zk::Touch* touch);
  void OnTouchMoved(zk::Touch* touch);
  void OnTouchEnded(zk::Touch* touch);

  const MakeUpNodes& Nodes() const { return nodes_; }
  ActivityMenuBar* GetMenuBar() const { return bar_; }
  int GetPageIndex() const { return page_index_; }
  catalogue::MakeupCategory GetActiveCategory() const { return activeCategory; }
  bool IsBusy() const { return busy_; }
  bool IsEyeGlowRubbing() const { return eyeGlowRubbing; }
  bool IsEyeGlowDone() const { return eyeGlowDone; }
  bool IsCheekGlowRubbing() const { return cheekGlowRubbing; }
  bool IsCheekGlowDone() const { return cheekGlowDone; }
  bool IsCleanerRubbing() const { return cleanerRubbing; }
  // The current hue manager of the slider and the flying copies.
  HueManger* GetHueManager() const { return huemanger.Get(); }
  float GetSx() const { return sx_; }
  float GetSy() const { return sy_; }
  // A point of the reference background's or the base doll's picture in the
  // activity's coordinates.
  zk::Vec2 FacePoint(catalogue::Point p) const { return makeup_panel::FacePoint(nodes_, p); }
  zk::Vec2 DollPoint(catalogue::Point p) const { return makeup_panel::DollPoint(nodes_, p); }
  bool PageOnScreen(int page) const { return makeup_panel::PageOnScreen(nodes_, page); }
  bool PanelVisible() const { return makeup_panel::PanelVisible(nodes_); }

 public:
  MakeUpView();
  // Leaving the activity also drops its four sheets' frames, so that their
  // textures do not outlive the screen.
  void Cleanup() override;
  ~MakeUpView() override;

 private:
  // Building, in MakeUpView.cpp.
  void LoadSheets();
  void BuildFaceLayers();
  void BuildHitRegions();
  void BuildPanels();
  void BuildPages();
  void BuildPictureLists();
  void BuildMenuBar();
  void BuildSponges();
  void RecolourAtStart();
  void BuildHandHint();
  void BuildListeners();
  // The blink cycle on the eye layers from its open phase, the eyes open.
  void StartBlink();
  zk::Sprite* AddFaceLayer(catalogue::FaceLayer layer, const std::string& image);
  void SetFaceImage(catalogue::FaceLayer layer, const std::string& image) {
    makeup_panel::SetFaceImage(nodes_, layer, image);
  }

  // The side panel, the slider and the tool pulses, on the nodes alone.
  void ShowList(catalogue::MakeupList list) { makeup_panel::ShowList(nodes_, list, fit_, fit_); }
  void ShowSlider(float percent) { makeup_panel::ShowSlider(nodes_, percent); }
  void SetSliderPercent(float percent) { makeup_panel::SetSliderPercent(nodes_, percent); }
  void StopPencilsAndMascaras() { makeup_panel::StopPencilsAndMascaras(nodes_); }

  // Tools and pages, in MakeUpTools.cpp.
  void TurnPage(bool forward);
  void TouchListTools(zk::Vec2 p, bool after_pencils);
  void TouchPencils(zk::Vec2 p);
  void TouchMascaras(zk::Vec2 p);
  void TouchSpongeTools(zk::Vec2 p);
  bool TouchCleaner(zk::Vec2 p);
  void TouchFinish(zk::Vec2 p);
  bool InputBlocked() const;
  void ChooseItem(int tag);
  // Puts the chosen item of a category on the face as its row says (ApplyItem).
  void Apply(const catalogue::MakeupCategoryInfo& info);

  // Rubbing, in MakeUpSponges.cpp.
  void RubEyeGlow(zk::Vec2 p);
  void RubCheekGlow(zk::Vec2 p);
  void RubCleaner(zk::Vec2 p);
  void Wipe(const catalogue::MakeupCategoryInfo& info);
  void CleanPainted(const catalogue::MakeupCategoryInfo& info);
  void CleanEyelashes();
  void CleanEyeShadow();
  void CleanBlush();
  void RemoveEyeShadow();
  void RemoveBlush(bool extra_sparkle);
  void FinishRemoval();
  void EyeClosingWhileCovering(bool covered);
  void RestoreCleaners();
  void AddSparkle(zk::Vec2 position, float scale_x, float scale_y);

  float w_ = 0, h_ = 0, sx_ = 1, sy_ = 1;
  float fit_ = 1;        // the side panel and its pictures
  zk::Vec2 next_place_;  // where the next button stands off the last page
  MakeUpNodes nodes_;
  ActivityMenuBar* bar_ = nullptr;
  // The activity's current hue manager for the slider (the menu bar writes it)
  // and the flying copies; held so that it outlives the frame it was made in.
  zk::RefPtr<HueManger> huemanger;

  int page_index_ = 1;
  catalogue::MakeupCategory activeCategory = catalogue::MakeupCategory::kHairstyle;
  bool busy_ = false;
  bool eyeGlowRubbing = false;
  bool eyeGlowDone = false;
  bool cheekGlowRubbing = false;
  bool cheekGlowDone = false;
  bool cleanerRubbing = false;
  // A sponge or the cleaner holds the eyes closed (EyeCloseAnimation).
  bool eyesHeldClosed = false;
};
