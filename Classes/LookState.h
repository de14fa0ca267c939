// The look state: what the player chose in every category, the hue of each
// category, two glow flags and the control values that steer the screens.
// Plain globals with static storage, read and written directly by the screens;
// every one of them is declared here from the list in LookStateList.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "Classes/LookStateList.h"

#define ZK_LOOK_DECLARE(group, type, name, start) extern type name;
ZK_LOOK_STATE(ZK_LOOK_DECLARE)
#undef ZK_LOOK_DECLARE

// Back to the look of process start (the mode-select screen does this on
// every build): every value outside the control group. Control values are
// not touched.
void ResetLook();

// One value of the list with its storage and start value, for code that walks
// the look state as a whole (the reset, the runner's dump, tests).
using LookValue = std::variant<int32_t, float, bool>;
using LookStorage = std::variant<int32_t*, float*, bool*, std::atomic<int32_t>*>;
struct LookSlot {
  LookVar var;
  LookGroup group;
  LookStorage storage;
  LookValue start;
};
// Every value, in list order.
std::span<const LookSlot> LookSlots();
LookValue ReadLook(const LookSlot& slot);
void WriteLook(const LookSlot& slot, LookValue value);

// The storage of an item number, a hue percent or a glow flag; nullptr for a
// value of another group.
int32_t* LookItem(LookVar var);
float* LookPercent(LookVar var);
bool* LookFlag(LookVar var);

// For tools (the runner's dump, tests): every global by name with its value.
struct LookEntry {
  const char* name;
  LookValue value;
};
std::vector<LookEntry> LookStateTable();
