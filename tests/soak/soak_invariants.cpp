/*
 * Checks the running game after each frame and reports the first rule it finds broken. The free
 * functions find the screen layer and give the allowed range of a look variable; the
 * InvariantChecker methods each judge one rule. AfterFrame ties them together: it follows scene
 * changes, remembers which textures were cached during a screen, and compares them with the cache
 * one frame after the next screen arrives. Texture and gate checks depend on that memory, so
 * AfterFrame must be called after every frame; the other checks read only the current state.
 */
#include "tests/soak/soak_invariants.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "DressupCatalogue.h"
#include "LoadingScreenToLevel.h"
#include "LookState.h"
#include "MakeupCatalogue.h"
#include "SavePopup.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "pack_fixture.h"

namespace soak {
namespace {

// Both ends are allowed values.
struct Range {
  double lo, hi;
};

// Built once, on first use, from the catalogues, so new items widen the ranges without a change
// here.
const std::map<std::string, Range>& LookRanges() {
  static const std::map<std::string, Range> ranges = [] {
    std::map<std::string, Range> r;
    // Categories can share one variable, so a repeated name keeps the largest upper end: last
    // items 5 and 8 give 0..8. The lower end is always 0.
    auto widen = [&r](std::string_view name, int last) {
      Range& range = r.try_emplace(std::string(name), Range{0, 0}).first->second;
      range.hi = std::max(range.hi, static_cast<double>(last));
    };
    for (const auto& c : catalogue::kDressupCategories) {
      widen(LookName(c.item), c.last_item);
      widen(LookName(c.percent), 100);
    }
    for (const auto& c : catalogue::kMakeupCategories) {
      widen(LookName(c.item), c.last_item);
      widen(LookName(c.percent), 100);
    }
    for (const auto& set : catalogue::kEyelashSets) {
      widen("EyelashNo", set.items);
      widen("WhichEyelash", set.set);
    }
    // Only the look reset writes these.
    widen("WhichLiner", 0);
    widen("LinerPercent", 0);
    widen("GlovesPercent", 0);
    widen("WHichLevel", 2);
    widen("zipFlag", 1);
    return r;
  }();
  return ranges;
}

// Leaving out the first letter matches both "Percent" and "percent".
bool IsPercentName(const std::string& name) {
  return name.find("ercent") != std::string::npos;
}

int CountTagged(const zk::Node* layer, int tag) {
  return static_cast<int>(std::count_if(layer->GetChildren().begin(), layer->GetChildren().end(),
                                        [tag](const zk::Node* n) { return n->GetTag() == tag; }));
}

// A popup counts as open until its OK was used (it then fades for 0.1 s).
bool HasOpenPopup(const zk::Node* node) {
  if (auto* popup = dynamic_cast<const SavePopup*>(node)) {
    // A popup without an OK button counts as open. One that is closing does not end the search,
    // since another may be open below it.
    const zk::Sprite* ok = popup->GetOkButton();
    if (!ok || ok->GetOpacity() == 255) return true;
  }
  for (const zk::Node* child : node->GetChildren()) {
    if (HasOpenPopup(child)) return true;
  }
  return false;
}

// A change after which the old screen's art may stay cached: the make-up
// finish purges only unused textures while its own scene still holds them;
// the loading screen's purge clears them before the dress-up is built.
bool KeepsArt(const std::string& from, const std::string& to) {
  return from == "MakeUpView" && to == "LoadingScreen";
}

}  // namespace

// Children with an empty class name are passed over. The result is null when no scene runs or no
// child is named.
const zk::Node* ScreenLayer() {
  const zk::Scene* scene = zk::Director::Get().GetRunningScene();
  if (!scene) return nullptr;
  for (const zk::Node* child : scene->GetChildren()) {
    if (*child->ClassName()) return child;
  }
  return nullptr;
}

std::string ScreenName() {
  const zk::Node* layer = ScreenLayer();
  return layer ? layer->ClassName() : "";
}

// The outputs stay untouched for an unknown name; CheckLook relies on this to keep its default of
// 0..100.
bool LookRange(const std::string& name, double* lo, double* hi) {
  const auto& ranges = LookRanges();
  const auto it = ranges.find(name);
  if (it == ranges.end()) return false;
  *lo = it->second.lo;
  *hi = it->second.hi;
  return true;
}

std::optional<Violation> InvariantChecker::CheckConfirmations() {
  const zk::Node* layer = ScreenLayer();
  if (!layer) return std::nullopt;
  const int n = CountTagged(layer, LoadingScreenToLevel::kTag);
  if (n <= 1) return std::nullopt;
  return Violation{"one leave confirmation",
                   std::to_string(n) + " children with tag 9999 on " + layer->ClassName()};
}

std::optional<Violation> InvariantChecker::CheckPopupFlag() {
  const zk::Scene* scene = zk::Director::Get().GetRunningScene();
  // Without a running scene no popup is open, so a raised flag is then a violation too.
  const bool open = scene && HasOpenPopup(scene);
  if (open == IsPopupOpen) return std::nullopt;
  return Violation{"popup flag",
                   std::string("IsPopupOpen is ") + (IsPopupOpen ? "true" : "false") +
                       (open ? " while a SavePopup is open" : " with no open SavePopup")};
}

std::optional<Violation> InvariantChecker::CheckLook() {
  for (const LookEntry& entry : LookStateTable()) {
    const std::string name = entry.name;
    if (std::holds_alternative<bool>(entry.value)) continue;
    const double v = std::holds_alternative<int32_t>(entry.value) ? std::get<int32_t>(entry.value)
                                                                  : std::get<float>(entry.value);
    double lo = 0, hi = 100;
    const bool known = LookRange(name, &lo, &hi);
    // Entries with no range are judged only if they are percentages; the rest have no known limit.
    if (!known && !IsPercentName(name)) continue;
    // 50.5 fails because it rounds to 51. NaN must be caught here, as both range comparisons below
    // are false for it.
    const bool whole = std::isfinite(v) && v == std::round(v);
    if (!whole || v < lo || v > hi) {
      char text[160];
      std::snprintf(text, sizeof text, "%s = %.9g, expected a whole number in %g..%g", name.c_str(),
                    v, lo, hi);
      return Violation{"look state in range", text};
    }
  }
  return std::nullopt;
}

// Key and handle together identify one load, so a texture that was dropped and loaded again under
// the same key with a new handle is not taken for a survivor.
std::set<InvariantChecker::Load> InvariantChecker::CachedLoads() {
  zk::TextureCache& cache = zk::TextureCache::Get();
  std::set<Load> out;
  for (const std::string& key : cache.GetCachedKeys()) {
    if (const zk::Texture* t = cache.GetTextureForKey(key)) out.insert({key, t->GetHandle()});
  }
  return out;
}

std::optional<Violation> InvariantChecker::CheckGate(double now) {
  if (zk::Director::Get().GetEventDispatcher().IsEnabled()) {
    // Separate closures are not added up; reopening starts the count afresh.
    closed_since_.reset();
    return std::nullopt;
  }
  if (!closed_since_) closed_since_ = now;
  const double limit = screen_name_ == "LoadingScreen" ? kLoadingClosedGateLimit : kClosedGateLimit;
  // A gate closed at 10.0 s on a screen that arrived at 11.0 s counts as closed for 1.0 s at 12.0
  // s, so a new screen does not pay for the wait on the old one.
  const double closed_for = now - std::max(*closed_since_, screen_since_);
  if (closed_for <= limit) return std::nullopt;
  char text[160];
  std::snprintf(text, sizeof text, "the event dispatcher has been disabled on %s for %.3f s",
                screen_name_.c_str(), closed_for);
  return Violation{"input gate open", text};
}

std::optional<Violation> InvariantChecker::CheckTextures() {
  const std::set<Load> now = CachedLoads();
  std::vector<std::string> survivors;
  for (const Load& load : now) {
    if (previous_loads_.count(load)) survivors.push_back(load.first);
  }
  if (!survivors.empty()) {
    return Violation{"one screen's textures", std::to_string(survivors.size()) + " textures of " +
                                                  previous_name_ + " are still cached on " +
                                                  screen_name_ + ", first " + survivors.front()};
  }
  // Textures the cache no longer lists but something still holds (the
  // sprite-frame cache keeps the make-up sheets): measured, not judged.
  const game_e2e::Residency r = game_e2e::CurrentResidency();
  // Subtracting only when the resident size is larger keeps the difference from going below zero.
  if (r.resident_bytes > r.accounted_bytes) {
    unlisted_bytes_ = std::max(unlisted_bytes_, r.resident_bytes - r.accounted_bytes);
  }
  return std::nullopt;
}

std::optional<Violation> InvariantChecker::AfterFrame() {
  zk::Director& director = zk::Director::Get();
  const double now = director.GetTotalTime();
  const zk::Node* layer = ScreenLayer();
  // While another scene is waiting, the current layer is about to go, so nothing is recorded for
  // it.
  const bool settled = layer && !director.GetNextScene();
  std::optional<Violation> broken;

  // Handles the change noted in an earlier frame. It must come before the block below, which may
  // note a new change and overwrite previous_loads_.
  if (change_pending_check_) {
    change_pending_check_ = false;
    if (KeepsArt(previous_name_, screen_name_)) {
      // The carried art now counts as the new screen's own, so it must be gone at the change after
      // this one.
      screen_loads_.insert(previous_loads_.begin(), previous_loads_.end());
    } else {
      broken = CheckTextures();
    }
    previous_loads_.clear();
  }
  if (settled && layer->GetScene() != screen_scene_) {
    if (screen_scene_) {
      change_pending_check_ = true;
      // The old screen's set and name are saved, and the change counted, before the lines below
      // overwrite them.
      previous_loads_ = std::move(screen_loads_);
      previous_name_ = screen_name_;
      ++changes_[screen_name_ + ">" + layer->ClassName()];
    }
    screen_loads_.clear();
    screen_scene_ = layer->GetScene();
    screen_name_ = layer->ClassName();
    screen_since_ = now;
  }
  if (settled && layer->GetScene() == screen_scene_) {
    const std::set<Load> loads = CachedLoads();
    // Loads add up over the whole stay on a screen, so art loaded late is covered as well.
    screen_loads_.insert(loads.begin(), loads.end());
  }
  if (!broken) broken = CheckConfirmations();
  if (!broken) broken = CheckPopupFlag();
  if (!broken) broken = CheckLook();
  // The gate comes last and is skipped when another rule broke or a change is pending;
  // closed_since_ is not updated in such a frame.
  if (!broken && settled) broken = CheckGate(now);
  return broken;
}

}  // namespace soak
