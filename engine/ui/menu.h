// An image menu: a node whose children are menu items. It claims a touch
// that begins on an enabled, visible item and runs that item's callback when
// the touch ends inside the same item. While a finger is on an item the item
// is pressed: an image item without a selected picture of its own shows its
// picture in the pressed shade.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event_listener.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"

namespace zk::ui {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref* sender)>;
  const char* TypeName() const override { return "MenuItem"; }

  void SetEnabled(bool on);
  bool IsEnabled() const { return enabled_; }
  // The selected (pressed) look; code may set it too.
  virtual void Selected() { selected_ = true; }
  virtual void Unselected() { selected_ = false; }
  bool IsSelected() const { return selected_; }
  // A finger is on the item (the menu sets it; code's Selected is a state).
  virtual void SetPressed(bool on) { pressed_ = on; }
  bool IsPressed() const { return pressed_; }
  // Runs the callback when enabled.
  virtual void Activate();
  void SetCallback(Callback cb) { callback_ = std::move(cb); }
  // Whether a world point lies on the item (zero scale or size: never).
  bool HitTest(Vec2 world) const;

  MenuItem() = default;

 protected:
  virtual void OnEnabledChanged() {}
  Callback callback_;

 private:
  bool enabled_ = true;
  bool selected_ = false;
  bool pressed_ = false;
};

// Normal, selected and disabled images, from files.
class MenuItemImage : public MenuItem {
 public:
  static MenuItemImage* Create(const std::string& normal, const std::string& selected,
                               Callback callback);
  static MenuItemImage* Create(const std::string& normal, const std::string& selected,
                               const std::string& disabled, Callback callback);
  const char* TypeName() const override { return "MenuItemImage"; }
  void Selected() override;
  void Unselected() override;
  void SetPressed(bool on) override;
  const std::string& GetNormalImage() const { return normal_file_; }

  MenuItemImage() = default;

 protected:
  void OnEnabledChanged() override { ShowState(); }

 private:
  bool InitWithFiles(const std::string& normal, const std::string& selected,
                     const std::string& disabled, Callback callback);
  void ShowState();
  Sprite* normal_ = nullptr;
  Sprite* selected_image_ = nullptr;
  Sprite* disabled_ = nullptr;
  std::string normal_file_;
  bool own_selected_picture_ = false;
};

// Several items of which one is shown; a tap switches to the next before the
// callback runs.
class MenuItemToggle : public MenuItem {
 public:
  static MenuItemToggle* Create(std::vector<MenuItem*> items, Callback callback,
                                unsigned first_index = 0);
  const char* TypeName() const override { return "MenuItemToggle"; }
  void SetSelectedIndex(unsigned index);
  unsigned GetSelectedIndex() const { return index_; }
  MenuItem* GetSelectedItem() const { return items_.empty() ? nullptr : items_[index_]; }
  void Activate() override;
  void Selected() override;
  void Unselected() override;
  void SetPressed(bool on) override;

  MenuItemToggle() = default;
  ~MenuItemToggle() override;

 protected:
  void OnEnabledChanged() override;

 private:
  bool InitWithItems(std::vector<MenuItem*> items, Callback callback, unsigned first_index);
  std::vector<MenuItem*> items_;  // retained
  unsigned index_ = 0;
};

class Menu : public Node {
 public:
  static Menu* Create(std::vector<MenuItem*> items = {});
  const char* TypeName() const override { return "Menu"; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool IsEnabled() const { return enabled_; }
  void OnEnter() override;

  Menu() = default;
  ~Menu() override;

 private:
  bool InitWithItems(const std::vector<MenuItem*>& items);
  MenuItem* ItemAt(Vec2 world) const;

  EventListenerTouchOneByOne* listener_ = nullptr;  // retained
  MenuItem* tracked_ = nullptr;                     // retained while a touch is on it
  bool enabled_ = true;
};

}  // namespace zk::ui
