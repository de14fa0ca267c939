// What must hold after every frame of any play: one leave confirmation at
// most, the popup flag matching the popup, the input gate open on a settled
// screen, the look state inside its ranges, and after a screen change none
// of the previous screen's textures left in the cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace zk {
class Node;
class Scene;
}  // namespace zk

namespace soak {

struct Violation {
  std::string invariant;  // short name, stable for tests
  std::string detail;
};

// The running scene's screen layer (the first child with a game class name),
// or nullptr (nothing runs, or a transition is showing).
const zk::Node* ScreenLayer();
std::string ScreenName();

// Inclusive range of a look-state value; false for a name it does not know.
bool LookRange(const std::string& name, double* lo, double* hi);

class InvariantChecker {
 public:
  // The longest the gate may stay closed on a settled screen before a change:
  // the 1.0 s wait after a button plus the 0.5 s fade; the loading screen
  // keeps it closed for its whole 5.5 s. A few frames of slack on each.
  static constexpr double kClosedGateLimit = 1.6;
  static constexpr double kLoadingClosedGateLimit = 5.6;

  // Call after every frame; the first broken invariant, if any.
  std::optional<Violation> AfterFrame();

  // The screen changes seen so far, as "From>To".
  const std::map<std::string, int>& Changes() const { return changes_; }
  // The most bytes of live textures that neither the cache nor the running
  // scene held, one frame after a change.
  size_t UnlistedBytes() const { return unlisted_bytes_; }

  // Each check alone, for tests that break one on purpose.
  static std::optional<Violation> CheckConfirmations();
  static std::optional<Violation> CheckPopupFlag();
  static std::optional<Violation> CheckLook();

 private:
  using Load = std::pair<std::string, uint32_t>;  // cache key and device handle
  std::optional<Violation> CheckGate(double now);
  std::optional<Violation> CheckTextures();
  static std::set<Load> CachedLoads();

  const zk::Scene* screen_scene_ = nullptr;  // scene of the settled screen
  std::string screen_name_;
  double screen_since_ = 0;
  std::optional<double> closed_since_;
  // Loads seen while the settled screen ran with no change pending.
  std::set<Load> screen_loads_;
  // Set when a change was seen; checked one frame later, once the old scene
  // has been released.
  bool change_pending_check_ = false;
  std::set<Load> previous_loads_;
  std::string previous_name_;
  std::map<std::string, int> changes_;
  size_t unlisted_bytes_ = 0;
};

}  // namespace soak
