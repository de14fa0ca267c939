/*
 * Drives a menu of items from touches. Menu's touch listener picks the topmost enabled item hit,
 * keeps it retained in tracked_ until the touch ends or is cancelled, and tells it through
 * Selected, Unselected and SetPressed how to look; a release inside activates it. Items look after
 * their own picture and callback, and MenuItemToggle passes these states on to the child it shows.
 */
#include "engine/ui/menu.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/ui/pressed_shade.h"
#include "engine/ui/widget.h"

namespace zk::ui {

// ---- MenuItem ----

void MenuItem::SetEnabled(bool on) {
  enabled_ = on;
  OnEnabledChanged();
}

void MenuItem::Activate() {
  if (enabled_ && callback_) {
    // The callback may drop the last other reference to this item.
    RefPtr<MenuItem> keep(this);
    callback_(this);
  }
}

bool MenuItem::HitTest(Vec2 world) const {
  if (!IsVisibleInTree(this)) return false;
  // A scale of zero on the item or an ancestor has no inverse, which a conversion to node space
  // needs.
  for (const Node* n = this; n; n = n->GetParent()) {
    if (n->GetScaleX() == 0 || n->GetScaleY() == 0) return false;
  }
  const Size s = GetContentSize();
  if (s.width <= 0 || s.height <= 0) return false;
  return Rect(0, 0, s.width, s.height).Contains(ConvertToNodeSpace(world));
}

// ---- MenuItemImage ----

MenuItemImage* MenuItemImage::Create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
  return Create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::Create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
  return CreateWith<MenuItemImage>([&](MenuItemImage* m) {
    return m->InitWithFiles(normal, selected, disabled, std::move(callback));
  });
}

bool MenuItemImage::InitWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
  callback_ = std::move(callback);
  normal_file_ = normal;
  own_selected_picture_ = !selected.empty() && selected != normal;
  SetAnchorPoint({0.5f, 0.5f});
  SetCascadeOpacityEnabled(true);
  SetCascadeColorEnabled(true);
  normal_ = normal.empty() ? nullptr : Sprite::Create(normal);
  // ShowState uses normal_ without a check, so a missing picture becomes an empty sprite.
  if (!normal_) normal_ = Sprite::Create();
  selected_image_ = selected.empty() ? nullptr : Sprite::Create(selected);
  disabled_ = disabled.empty() ? nullptr : Sprite::Create(disabled);
  const Size size = normal_->GetContentSize();
  SetContentSize(size);
  for (Sprite* s : {normal_, selected_image_, disabled_}) {
    if (!s) continue;
    s->SetAnchorPoint({0.5f, 0.5f});
    s->SetPosition({size.width / 2, size.height / 2});
    AddChild(s, 0);
  }
  ShowState();
  return true;
}

void MenuItemImage::Selected() {
  MenuItem::Selected();
  ShowState();
}

void MenuItemImage::Unselected() {
  MenuItem::Unselected();
  ShowState();
}

void MenuItemImage::SetPressed(bool on) {
  MenuItem::SetPressed(on);
  ShowState();
}

void MenuItemImage::ShowState() {
  const bool disabled = !IsEnabled() && disabled_;
  const bool selected = IsEnabled() && IsSelected() && selected_image_;
  normal_->SetVisible(!disabled && !selected);
  // Three cases while selected and pressed: a selected picture of its own shows unshaded, one
  // equal to the normal picture shows shaded, and with none named the normal sprite is shaded.
  const bool shaded = IsEnabled() && IsPressed() && !own_selected_picture_;
  normal_->SetColor(shaded ? kPressedShade : Color3B::White());
  if (selected_image_) selected_image_->SetColor(shaded ? kPressedShade : Color3B::White());
  if (selected_image_) selected_image_->SetVisible(selected);
  if (disabled_) disabled_->SetVisible(disabled);
}

// ---- MenuItemToggle ----

MenuItemToggle* MenuItemToggle::Create(std::vector<MenuItem*> items, Callback callback,
                                       unsigned first_index) {
  return CreateWith<MenuItemToggle>([&](MenuItemToggle* t) {
    return t->InitWithItems(std::move(items), std::move(callback), first_index);
  });
}

bool MenuItemToggle::InitWithItems(std::vector<MenuItem*> items, Callback callback,
                                   unsigned first_index) {
  std::erase(items, nullptr);
  // An empty toggle is refused, since Activate takes the index modulo items_.size().
  if (items.empty()) return false;
  callback_ = std::move(callback);
  items_ = std::move(items);
  // Only the shown item is a child, so the toggle holds its own reference to each one until its
  // destructor.
  for (MenuItem* item : items_) item->Retain();
  SetAnchorPoint({0.5f, 0.5f});
  SetCascadeOpacityEnabled(true);
  SetCascadeColorEnabled(true);
  index_ = items_.size();  // forces the first SetSelectedIndex to show an item
  SetSelectedIndex(first_index < items_.size() ? first_index : 0);
  return true;
}

MenuItemToggle::~MenuItemToggle() {
  for (MenuItem* item : items_) item->Release();
}

void MenuItemToggle::SetSelectedIndex(unsigned index) {
  if (index >= items_.size() || index == index_) return;
  // An index_ equal to items_.size() means that nothing is shown yet, so there is no child to
  // remove.
  if (index_ < items_.size()) items_[index_]->RemoveFromParent(false);
  index_ = index;
  MenuItem* item = items_[index_];
  // The toggle takes the size of the item shown, so its hit area can change with each step.
  const Size size = item->GetContentSize();
  SetContentSize(size);
  item->SetAnchorPoint({0.5f, 0.5f});
  item->SetPosition({size.width / 2, size.height / 2});
  AddChild(item, 0);
}

void MenuItemToggle::Activate() {
  // Checked here as well as in the base, or a disabled toggle would still move on. With two items,
  // index 1 goes to (1 + 1) % 2 = 0.
  if (!IsEnabled()) return;
  // The toggle moves on first, so the callback reads the new state.
  SetSelectedIndex(static_cast<unsigned>((index_ + 1) % items_.size()));
  MenuItem::Activate();
}

void MenuItemToggle::Selected() {
  MenuItem::Selected();
  if (MenuItem* item = GetSelectedItem()) item->Selected();
}

void MenuItemToggle::Unselected() {
  MenuItem::Unselected();
  if (MenuItem* item = GetSelectedItem()) item->Unselected();
}

void MenuItemToggle::SetPressed(bool on) {
  MenuItem::SetPressed(on);
  // Hidden items are cleared too, so none comes back later still pressed.
  for (MenuItem* item : items_) item->SetPressed(on && item == GetSelectedItem());
}

void MenuItemToggle::OnEnabledChanged() {
  // Hidden items are included, so they have the right state when their turn comes.
  for (MenuItem* item : items_) item->SetEnabled(IsEnabled());
}

// ---- Menu ----

Menu* Menu::Create(std::vector<MenuItem*> items) {
  return CreateWith<Menu>([&](Menu* m) { return m->InitWithItems(items); });
}

bool Menu::InitWithItems(const std::vector<MenuItem*>& items) {
  SetIgnoreAnchorPointForPosition(true);
  SetAnchorPoint({0.5f, 0.5f});
  SetContentSize(Director::Get().GetWinSize());
  SetCascadeOpacityEnabled(true);
  for (MenuItem* item : items) {
    if (item) AddChild(item);
  }
  return true;
}

Menu::~Menu() {
  if (listener_) {
    // The listener's callbacks hold a plain this pointer, so it is removed before the menu goes.
    Director::Get().GetEventDispatcher().RemoveListener(listener_);
    listener_->Release();
  }
  if (tracked_) tracked_->Release();
}

MenuItem* Menu::ItemAt(Vec2 world) const {
  const auto& children = GetChildren();
  // Items drawn last are on top: ask them first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->IsEnabled() && item->HitTest(world)) return item;
  }
  return nullptr;
}

void Menu::OnEnter() {
  Node::OnEnter();
  if (listener_) return;
  listener_ = EventListenerTouchOneByOne::Create();
  listener_->Retain();
  listener_->SetSwallowTouches(true);
  listener_->on_touch_began = [this](Touch* t, Event*) {
    // While tracked_ is set a second finger is refused, so one item at a time is followed.
    if (!enabled_ || tracked_ || !IsVisibleInTree(this)) return false;
    // ItemAt walks the children backwards and needs them in drawing order.
    SortChildren();
    MenuItem* item = ItemAt(t->GetLocation());
    if (!item) return false;
    tracked_ = item;
    tracked_->Retain();
    item->Selected();
    item->SetPressed(true);
    return true;
  };
  listener_->on_touch_moved = [this](Touch* t, Event*) {
    if (!tracked_) return;
    // Dragging off the item takes away its pressed look and dragging back restores it; no other
    // item takes over the touch.
    const bool inside = tracked_->HitTest(t->GetLocation());
    if (inside) {
      if (!tracked_->IsSelected()) tracked_->Selected();
    } else if (tracked_->IsSelected()) {
      tracked_->Unselected();
    }
    if (tracked_->IsPressed() != inside) tracked_->SetPressed(inside);
  };
  listener_->on_touch_ended = [this](Touch* t, Event*) {
    if (!tracked_) return;
    // tracked_ is cleared before the callback can run, and the local pointer carries the reference
    // until Release. A menu destroyed by the callback then does not release the item a second
    // time.
    MenuItem* item = std::exchange(tracked_, nullptr);
    const bool inside = item->HitTest(t->GetLocation());
    // Unselecting comes before Activate, which makes a toggle show its next child; the old child
    // would otherwise stay selected.
    item->SetPressed(false);
    item->Unselected();
    if (inside && item->IsEnabled()) item->Activate();
    item->Release();
  };
  listener_->on_touch_cancelled = [this](Touch*, Event*) {
    if (!tracked_) return;
    MenuItem* item = std::exchange(tracked_, nullptr);
    item->SetPressed(false);
    item->Unselected();
    item->Release();
  };
  Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(listener_, this);
}

}  // namespace zk::ui
