/*
 * Defines the look variables and a table that lets other code read, write and reset them without
 * naming them. The definitions and kSlots both expand from the ZK_LOOK_STATE list, so an entry
 * added there reaches both. A slot points at its variable and holds no copy, so direct access and
 * access through the table see the same value.
 */
#include "Classes/LookState.h"

#include <array>
#include <type_traits>

#define ZK_LOOK_DEFINE(group, type, name, start) type name{start};
ZK_LOOK_STATE(ZK_LOOK_DEFINE)
#undef ZK_LOOK_DEFINE

namespace {

// The value type a slot reports: the atomic flag reads as a plain integer.
template <class T>
struct Reported {
  using type = T;
};
// An atomic cannot be copied, so its start value and its readings travel as a plain int32_t.
template <>
struct Reported<std::atomic<int32_t>> {
  using type = int32_t;
};

constexpr std::array<LookSlot, kLookVarCount> kSlots = {{
#define ZK_LOOK_SLOT(group, storage, name, start) \
  {LookVar::name, LookGroup::k##group, &(name), LookValue(Reported<storage>::type(start))},
    ZK_LOOK_STATE(ZK_LOOK_SLOT)
#undef ZK_LOOK_SLOT
}};

// The Look accessors use a LookVar directly as an index into kSlots. A slot out of place would
// make them hand out another variable's pointer, so the order is checked at compile time.
constexpr bool SlotsInListOrder() {
  for (size_t i = 0; i < kSlots.size(); ++i) {
    if (static_cast<size_t>(kSlots[i].var) != i) return false;
  }
  return true;
}
static_assert(SlotsInListOrder(), "slot i carries the value i of the list");

}  // namespace

std::span<const LookSlot> LookSlots() {
  return kSlots;
}

LookValue ReadLook(const LookSlot& slot) {
  return std::visit(
      [](auto* p) -> LookValue {
        if constexpr (std::is_same_v<decltype(p), std::atomic<int32_t>*>) {
          return p->load();
        } else {
          return *p;
        }
      },
      slot.storage);
}

void WriteLook(const LookSlot& slot, LookValue value) {
  std::visit(
      [&value](auto* p) {
        using Stored = typename Reported<std::remove_pointer_t<decltype(p)>>::type;
        // A value of another type than the slot's is dropped: writing a float to an int32_t slot
        // leaves the variable as it was.
        if (const Stored* v = std::get_if<Stored>(&value)) *p = *v;
      },
      slot.storage);
}

void ResetLook() {
  for (const LookSlot& slot : kSlots) {
    if (slot.group != LookGroup::kControl) WriteLook(slot, slot.start);
  }
}

// Both the group and the storage type must match, otherwise the result is nullptr. The pointer
// leads to the live variable, so writing through it changes the look at once.
int32_t* LookItem(LookVar var) {
  const LookSlot& slot = kSlots[static_cast<size_t>(var)];
  int32_t* const* p = std::get_if<int32_t*>(&slot.storage);
  return slot.group == LookGroup::kItem && p ? *p : nullptr;
}

float* LookPercent(LookVar var) {
  const LookSlot& slot = kSlots[static_cast<size_t>(var)];
  float* const* p = std::get_if<float*>(&slot.storage);
  return slot.group == LookGroup::kHue && p ? *p : nullptr;
}

bool* LookFlag(LookVar var) {
  const LookSlot& slot = kSlots[static_cast<size_t>(var)];
  bool* const* p = std::get_if<bool*>(&slot.storage);
  return slot.group == LookGroup::kGlow && p ? *p : nullptr;
}

std::vector<LookEntry> LookStateTable() {
  std::vector<LookEntry> out;
  out.reserve(kSlots.size());
  for (const LookSlot& slot : kSlots) {
    out.push_back({look_list::kNames[static_cast<size_t>(slot.var)].data(), ReadLook(slot)});
  }
  return out;
}
