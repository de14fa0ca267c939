// The settings menu (home, music, preview, share, save) and the vertical hue
// slider that both activities carry. An activity creates it as a child node,
// describes the nodes the bar hides and shows and the rows of its hue table;
// the handlers then act on those nodes only. The bar is owned by the scene
// graph like the nodes whose callbacks reach it. Its menu and slider stand on
// the activity layer itself, where their z-orders place them among the
// activity's own nodes for drawing and for touches.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/touch.h"
#include "engine/ui/slider.h"

class HueManger;

namespace zk {
class Layer;
class Node;
class Sprite;
class RenderTexture;
namespace ui {
class Menu;
class MenuItem;
class MenuItemImage;
class MenuItemToggle;
}  // namespace ui
}  // namespace zk

class ActivityMenuBar : public zk::Node {
 public:
  // Design x of the settings place and of the five open places, in the order
  // settings, home, music, preview, share, save; all stand at kBarY.
  static constexpr double kPlaceX[6] = {52, 145.372, 238.744, 332.115, 425.487, 518.859};
  static constexpr double kBarY = 966.931;
  static constexpr double kSliderX = 55.409;
  static constexpr float kSliderY = 582;
  static constexpr int kMenuZ = 100;
  static constexpr int kSliderZ = 8;
  static constexpr int kPopupZ = 1111;
  static constexpr float kBobTime = 0.25f;
  static constexpr float kTravelTime = 1.0f;
  static constexpr float kFadeTime = 0.1f;
  // The effect volume of muted sound: the smallest positive normal float.
  static constexpr float kMutedEffectsVolume = 1.17549435e-38f;
  static constexpr const char* kPictureName = "my_image.jpg";
  static constexpr const char* kSaveFailedMessage =
      "The picture could not be saved. Please try again.";

  // One row of the activity's hue table. While `guard` is at opacity 0 nothing
  // of the category is worn and the slider stores nothing. A row without a
  // percent stores and recolours nothing.
  struct HueRow {
    int category = 0;
    float* percent = nullptr;
    zk::Node* guard = nullptr;
    std::vector<zk::Sprite*> layers;  // recoloured in this order
  };

  enum class Capture { kShare, kSave };

  // What the activity hands the bar. Every node may be null.
  struct Activity {
    zk::Layer* layer = nullptr;
    float sx = 1, sy = 1;
    std::vector<zk::Node*> page_arrows;
    std::vector<zk::Node*> pages;
    zk::Node* bottom_panel = nullptr;
    zk::Node* side_panel_layer = nullptr;
    zk::Node* slider_hint = nullptr;
    zk::Node* title_logo = nullptr;
    // The blinking eye layers; pictures always show them open.
    zk::Node* eye_open = nullptr;
    zk::Node* lashes_open = nullptr;
    zk::Node* eye_colour = nullptr;
    zk::Node* lashes_closed = nullptr;
    // Shown for pictures only (the make-up lashes trace).
    std::vector<zk::Node*> shown_in_pictures;
    float start_percent = 0;
    // The activity's hue manager global; every slider event puts a fresh one here.
    zk::RefPtr<HueManger>* hue_manager = nullptr;
    std::function<int()> active_category;
    std::vector<HueRow> hue_rows;
    // The make-up activity logs the preview toggle's state.
    bool log_preview_state = false;
  };

  // Builds the menu (z 100) and the slider (z 8) into `activity.layer` and
  // adds the bar itself to it; nullptr without a layer.
  static ActivityMenuBar* create(Activity activity);
  const char* ClassName() const override { return "ActivityMenuBar"; }

  ActivityMenuBar();
  ~ActivityMenuBar() override;

  // The host's report on the gallery copy a bar of the running scene asked
  // for: the bar that waits for it shows the photo-saved popup when `saved`.
  static void HostSavedPicture(bool saved);
  // Whether a gallery copy was asked for and the host has not yet reported.
  bool AwaitsSaveReport() const { return awaiting_save_; }

  // The back key's listener on the activity layer (released key 6).
  void RegisterBackKey();

  // --- handlers
  void menuSettingsCallback();
  void menuChooseOptionCallback();
  void menuMusicCallback();
  void menuPreviewCallback();
  void menuShareCallback();
  void menuShareCallbackAndroid();
  void sliderEvent(zk::ui::Slider* slider, zk::ui::Slider::EventType type);
  void OnBackKey(zk::KeyCode key);

  // --- state and nodes for the activity and for tools
  bool IsOpen() const { return open_; }
  zk::ui::Menu* GetMenu() const { return menu_; }
  zk::ui::MenuItemImage* GetSettings() const { return settings_; }
  zk::ui::MenuItemImage* GetHome() const { return home_; }
  zk::ui::MenuItemImage* GetShare() const { return share_; }
  zk::ui::MenuItemImage* GetSave() const { return save_; }
  zk::ui::MenuItemToggle* GetMusic() const { return music_; }
  zk::ui::MenuItemToggle* GetPreview() const { return preview_; }
  zk::ui::Slider* GetSlider() const { return slider_; }
  zk::ui::Slider* GetLastSlider() const { return last_slider_; }
  zk::Vec2 SettingsPlace() const { return Place(0); }
  // Place i of kPlaceX in window units.
  zk::Vec2 Place(int i) const;
  zk::Vec2 SliderPlace() const;

 private:
  bool Build(Activity activity);
  bool Guarded() const;
  // A toggle's tap: the handler, or, when guarded, the toggle's previous state.
  void ToggleTapped(zk::ui::MenuItemToggle* toggle, void (ActivityMenuBar::*handler)());
  // Whether any of the five buttons still runs its unfold or fold.
  bool Moving() const;
  void Unfold();
  void Fold();
  void TakePicture(Capture kind);
  void OpenLeaveConfirmation();
  void PictureSaved(bool saved);
  const HueRow* FindHueRow(int category) const;
  // The five buttons that unfold, in the order home, music, preview, share, save.
  std::vector<zk::ui::MenuItem*> Folding() const;

  Activity a_;
  zk::ui::Menu* menu_ = nullptr;
  zk::ui::MenuItemImage* settings_ = nullptr;
  zk::ui::MenuItemImage* home_ = nullptr;
  zk::ui::MenuItemImage* share_ = nullptr;
  zk::ui::MenuItemImage* save_ = nullptr;
  zk::ui::MenuItemToggle* music_ = nullptr;
  zk::ui::MenuItemToggle* preview_ = nullptr;
  zk::ui::Slider* slider_ = nullptr;
  zk::ui::Slider* last_slider_ = nullptr;
  bool open_ = false;
  bool awaiting_save_ = false;
};
