// The look state: what the player chose in every category, the hue of each
// category, two glow flags and the control values that steer the screens.
// Plain globals with static storage, read and written directly by the screens.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Item numbers: below 1 means nothing chosen in the category.
extern int32_t DressNo;
extern int32_t TopNo;
extern int32_t BottomNo;
extern int32_t WaistbandNo;
extern int32_t SandalNo;
extern int32_t BraceletNo;
extern int32_t HandsonNo;
extern int32_t CrownNo;
extern int32_t BgNo;
extern int32_t HairNo;
extern int32_t EarringNo;
extern int32_t NeckLaceNo;
extern int32_t LensNo;
extern int32_t EyeShadowNo;
extern int32_t GlowNo;
extern int32_t LipsNo;
extern int32_t WhicheyeBrow;
extern int32_t WhichEyelash;
extern int32_t EyelashNo;
extern int32_t WhichLiner;
extern int32_t BindiNo;
extern int32_t NoseRingNo;

// Hue slider positions: whole numbers 0..100 stored as floats.
extern float Hairpercent;
extern float DressPercent;
extern float TopPercent;
extern float BottomPercent;
extern float WaistbandPercent;
extern float SandalPercent;
extern float BraceletPercent;
extern float HandonPercent;
extern float CrownPercent;
extern float BgPercent;
extern float EarringPercent;
extern float NecklacePercent;
extern float LensPercent;
extern float EyebrowPercent;
extern float LinerPercent;
extern float EyeshadowPercent;
extern float LashesPercent;
extern float GlowPercent;
extern float LipsPercent;
extern float BindiPercent;
extern float NoseringPercent;
extern float GlovesPercent;

// Glow flags.
extern bool IsEyeGlow;
extern bool IsCheekGlowApply;

// Control values; the look reset leaves them alone.
extern bool Sound_flag;
extern bool PlayBg;
extern int32_t WHichLevel;
extern bool isPreviewOn;
extern bool IsLoadingPresent;
extern bool IsPopupOpen;
// Set by the host's unpack report on any thread, polled by the splash each frame.
extern std::atomic<int32_t> zipFlag;

// Back to the look of process start (the mode-select screen does this on
// every build). Control values are not touched.
void ResetLook();

// For tools (the runner's dump, tests): every global by name with its value.
using LookValue = std::variant<int32_t, float, bool>;
struct LookEntry {
  const char* name;
  LookValue value;
};
std::vector<LookEntry> LookStateTable();
