// The make-up activity: a portrait of the doll built as a stack of face
// layers, eight tool pages, one scroll list holding the fourteen picture
// lists, the sponges that rub glow on and the cleaner that wipes make-up off.
// Choices go to the look state the moment they are made.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "HueManger.h"
#include "MakeupCatalogue.h"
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

// Every node the activity keeps a plain reference to; all are children of the
// activity or of its layers. A picture that could not be loaded still gets an
// empty sprite, so the handlers never meet a missing layer or tool.
struct MakeUpNodes {
  static constexpr int kListCount = 14;
  static constexpr int kCleanerCount = 5;

  zk::Sprite* reference_background = nullptr;
  zk::Sprite* background = nullptr;
  zk::Sprite* title = nullptr;
  std::array<zk::Sprite*, 21> face{};  // by catalogue::FaceLayer

  zk::Sprite* eyelid_region = nullptr;
  zk::Sprite* cheek_region = nullptr;
  zk::Sprite* lip_region = nullptr;
  zk::Sprite* probe = nullptr;

  zk::Node* panel_layer = nullptr;
  zk::Sprite* bottom_panel = nullptr;
  zk::Sprite* side_panel = nullptr;
  zk::ui::ScrollView* scroll = nullptr;

  std::array<zk::Node*, catalogue::kMakeupPageCount> pages{};
  zk::Sprite* hairstyle_tool = nullptr;
  zk::Sprite* eye_colour_tool = nullptr;
  std::array<zk::Sprite*, kCleanerCount> cleaners{};  // pages 2..6
  std::array<zk::Sprite*, catalogue::kEyebrowPencilCount> pencils{};
  std::array<zk::Sprite*, 4> mascaras{};  // left to right: sets 1..4
  zk::Sprite* eye_shadow_tool = nullptr;
  zk::Sprite* eye_glow_tool = nullptr;
  zk::Sprite* blush_tool = nullptr;
  zk::Sprite* cheek_tool = nullptr;
  zk::Sprite* lipstick_tool = nullptr;
  zk::Sprite* lipgloss_tool = nullptr;
  zk::Sprite* earrings_tool = nullptr;
  zk::Sprite* necklace_tool = nullptr;
  zk::Sprite* bindi_tool = nullptr;
  zk::Sprite* nose_ring_tool = nullptr;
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
};

class MakeUpView : public zk::Layer {
 public:
  static constexpr const char* kScreenName = "ZelkiDoll-2 : MakeUpView";
  static constexpr float kItemDelay = 0.5f;
  static constexpr float kPageBlock = 1.0f;
  static constexpr uint8_t kPageUsableOpacity = 200;

  static zk::Scene* createScene();
  static MakeUpView* create();
  // Lets the loading screen open this activity for WHichLevel 2.
  static void RegisterRoute();
  // Whether hairstyle `hair` has a part behind the face.
  static bool HasBackHair(int hair);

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
  void HideAllscrolls();
  // The blink layers during rubbing.
  void EyeCloseAnimation();
  void EyeOpenAnimation();

  // Touch handlers, public so the menu bar's tests and the runner can drive them.
  bool OnTouchBegan(zk::Touch* touch);
  void OnTouchMoved(zk::Touch* touch);
  void OnTouchEnded(zk::Touch* touch);

  const MakeUpNodes& Nodes() const { return nodes_; }
  ActivityMenuBar* GetMenuBar() const { return menu_bar_.get(); }
  int GetCurrentPage() const { return currentPage; }
  int GetActiveCategory() const { return activeCategory; }
  bool IsOptionBusy() const { return optionBusy; }
  bool IsEyeGlowRubbing() const { return eyeGlowRubbing; }
  bool IsEyeGlowDone() const { return eyeGlowDone; }
  bool IsCheekGlowRubbing() const { return cheekGlowRubbing; }
  bool IsCheekGlowDone() const { return cheekGlowDone; }
  bool IsCleanerRubbing() const { return cleanerRubbing; }
  float GetSx() const { return sx_; }
  float GetSy() const { return sy_; }
  // A point of the reference background's or the base doll's picture in the
  // activity's coordinates.
  zk::Vec2 FacePoint(catalogue::Point p) const;
  zk::Vec2 DollPoint(catalogue::Point p) const;
  bool PageOnScreen(int page) const;
  bool PanelVisible() const;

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
  zk::Sprite* AddFaceLayer(catalogue::FaceLayer layer, const std::string& image);
  void SetFaceImage(catalogue::FaceLayer layer, const std::string& image);

  // Tools and pages, in MakeUpTools.cpp.
  void ShowList(int list_index);
  void ShowSlider(float percent);
  void SetSliderPercent(float percent);
  void StopPencilsAndMascaras();
  void TurnPage(bool forward);
  void TouchListTools(zk::Vec2 p, bool after_pencils);
  void TouchPencils(zk::Vec2 p);
  void TouchMascaras(zk::Vec2 p);
  void TouchSpongeTools(zk::Vec2 p);
  bool TouchCleaner(zk::Vec2 p);
  void TouchFinish(zk::Vec2 p);
  bool InputBlocked() const;
  void ChooseItem(int tag);

  // Rubbing, in MakeUpSponges.cpp.
  void RubEyeGlow(zk::Vec2 p);
  void RubCheekGlow(zk::Vec2 p);
  void RubCleaner(zk::Vec2 p);
  void CleanEyebrows();
  void CleanEyelashes();
  void CleanEyeShadow();
  void CleanBlush();
  void CleanLips();
  void RemoveEyeShadow();
  void RemoveBlush(bool extra_sparkle);
  void FinishRemoval();
  void EyeClosingWhileCovering(bool covered);
  void RestoreCleaners();
  void AddSparkle(zk::Vec2 position, float scale_x, float scale_y);

  float w_ = 0, h_ = 0, sx_ = 1, sy_ = 1;
  MakeUpNodes nodes_;
  std::unique_ptr<ActivityMenuBar> menu_bar_;

  int currentPage = 1;
  int activeCategory = 1;
  bool optionBusy = false;
  bool eyeGlowRubbing = false;
  bool eyeGlowDone = false;
  bool cheekGlowRubbing = false;
  bool cheekGlowDone = false;
  bool cleanerRubbing = false;
};

// The activity's current hue manager for the slider and the flying copies; held
// so that it outlives the frame it was made in.
extern zk::RefPtr<HueManger> huemanger;
