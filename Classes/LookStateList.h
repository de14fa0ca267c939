// The look state as one list: every value with its group, its storage type and
// its start value. The globals' declarations and definitions, the look reset,
// the named table that tools read and the catalogues' references to the look
// all come from this list, so a value added here is everywhere at once.
// No engine includes: the asset generator reads the catalogues too.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

// X(group, type, name, start). Groups: Item (item numbers, below 1 means nothing
// chosen), Hue (slider positions 0..100), Glow (the two glow flags) and Control
// (the flow's own values). The look reset sets every value outside Control back
// to its start value; nothing is ever saved.
#define ZK_LOOK_STATE(X)                                                     \
  X(Item, int32_t, DressNo, 1)                                               \
  X(Item, int32_t, TopNo, 0)                                                 \
  X(Item, int32_t, BottomNo, 0)                                              \
  X(Item, int32_t, WaistbandNo, 0)                                           \
  X(Item, int32_t, SandalNo, 0)                                              \
  X(Item, int32_t, BraceletNo, 0)                                            \
  X(Item, int32_t, HandsonNo, 0)                                             \
  X(Item, int32_t, CrownNo, 0)                                               \
  X(Item, int32_t, BgNo, 0)                                                  \
  X(Item, int32_t, HairNo, 0)                                                \
  X(Item, int32_t, EarringNo, 0)                                             \
  X(Item, int32_t, NeckLaceNo, 0)                                            \
  X(Item, int32_t, LensNo, 0)                                                \
  X(Item, int32_t, EyeShadowNo, 0)                                           \
  X(Item, int32_t, GlowNo, 0)                                                \
  X(Item, int32_t, LipsNo, 0)                                                \
  X(Item, int32_t, WhicheyeBrow, 0)                                          \
  X(Item, int32_t, WhichEyelash, 0)                                          \
  X(Item, int32_t, EyelashNo, 0)                                             \
  X(Item, int32_t, WhichLiner, 0)                                            \
  X(Item, int32_t, BindiNo, 0)                                               \
  X(Item, int32_t, NoseRingNo, 0)                                            \
  X(Hue, float, Hairpercent, 0.0f)                                           \
  X(Hue, float, DressPercent, 0.0f)                                          \
  X(Hue, float, TopPercent, 0.0f)                                            \
  X(Hue, float, BottomPercent, 0.0f)                                         \
  X(Hue, float, WaistbandPercent, 0.0f)                                      \
  X(Hue, float, SandalPercent, 0.0f)                                         \
  X(Hue, float, BraceletPercent, 0.0f)                                       \
  X(Hue, float, HandonPercent, 0.0f)                                         \
  X(Hue, float, CrownPercent, 0.0f)                                          \
  X(Hue, float, BgPercent, 0.0f)                                             \
  X(Hue, float, EarringPercent, 0.0f)                                        \
  X(Hue, float, NecklacePercent, 0.0f)                                       \
  X(Hue, float, LensPercent, 0.0f)                                           \
  X(Hue, float, EyebrowPercent, 0.0f)                                        \
  X(Hue, float, LinerPercent, 0.0f)                                          \
  X(Hue, float, EyeshadowPercent, 0.0f)                                      \
  X(Hue, float, LashesPercent, 0.0f)                                         \
  X(Hue, float, GlowPercent, 0.0f)                                           \
  X(Hue, float, LipsPercent, 0.0f)                                           \
  X(Hue, float, BindiPercent, 0.0f)                                          \
  X(Hue, float, NoseringPercent, 0.0f)                                       \
  X(Hue, float, GlovesPercent, 0.0f)                                         \
  X(Glow, bool, IsEyeGlow, false)                                            \
  X(Glow, bool, IsCheekGlowApply, false)                                     \
  X(Control, bool, Sound_flag, true)                                         \
  X(Control, bool, PlayBg, false)                                            \
  X(Control, int32_t, WHichLevel, 0)                                         \
  X(Control, bool, isPreviewOn, false)                                       \
  X(Control, bool, IsLoadingPresent, false)                                  \
  X(Control, bool, IsPopupOpen, false)                                       \
  /* Set by the host's unpack report on any thread, polled by the splash. */ \
  X(Control, std::atomic<int32_t>, zipFlag, 0)

// One enumerator per value, named exactly as its global, in list order.
enum class LookVar : int32_t {
#define ZK_LOOK_ENUMERATOR(group, type, name, start) name,
  ZK_LOOK_STATE(ZK_LOOK_ENUMERATOR)
#undef ZK_LOOK_ENUMERATOR
};

enum class LookGroup : int32_t { kItem, kHue, kGlow, kControl };

namespace look_list {

inline constexpr std::string_view kNames[] = {
#define ZK_LOOK_NAME(group, type, name, start) #name,
    ZK_LOOK_STATE(ZK_LOOK_NAME)
#undef ZK_LOOK_NAME
};

inline constexpr LookGroup kGroups[] = {
#define ZK_LOOK_GROUP(group, type, name, start) LookGroup::k##group,
    ZK_LOOK_STATE(ZK_LOOK_GROUP)
#undef ZK_LOOK_GROUP
};

static_assert(std::size(kNames) == std::size(kGroups));

}  // namespace look_list

inline constexpr int kLookVarCount = static_cast<int>(std::size(look_list::kNames));

// The global's own name ("DressNo").
constexpr std::string_view LookName(LookVar var) {
  return look_list::kNames[static_cast<int32_t>(var)];
}

constexpr LookGroup LookGroupOf(LookVar var) {
  return look_list::kGroups[static_cast<int32_t>(var)];
}
