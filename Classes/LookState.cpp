#include "Classes/LookState.h"

int32_t DressNo = 1;
int32_t TopNo = 0;
int32_t BottomNo = 0;
int32_t WaistbandNo = 0;
int32_t SandalNo = 0;
int32_t BraceletNo = 0;
int32_t HandsonNo = 0;
int32_t CrownNo = 0;
int32_t BgNo = 0;
int32_t HairNo = 0;
int32_t EarringNo = 0;
int32_t NeckLaceNo = 0;
int32_t LensNo = 0;
int32_t EyeShadowNo = 0;
int32_t GlowNo = 0;
int32_t LipsNo = 0;
int32_t WhicheyeBrow = 0;
int32_t WhichEyelash = 0;
int32_t EyelashNo = 0;
int32_t WhichLiner = 0;
int32_t BindiNo = 0;
int32_t NoseRingNo = 0;

float Hairpercent = 0.0f;
float DressPercent = 0.0f;
float TopPercent = 0.0f;
float BottomPercent = 0.0f;
float WaistbandPercent = 0.0f;
float SandalPercent = 0.0f;
float BraceletPercent = 0.0f;
float HandonPercent = 0.0f;
float CrownPercent = 0.0f;
float BgPercent = 0.0f;
float EarringPercent = 0.0f;
float NecklacePercent = 0.0f;
float LensPercent = 0.0f;
float EyebrowPercent = 0.0f;
float LinerPercent = 0.0f;
float EyeshadowPercent = 0.0f;
float LashesPercent = 0.0f;
float GlowPercent = 0.0f;
float LipsPercent = 0.0f;
float BindiPercent = 0.0f;
float NoseringPercent = 0.0f;
float GlovesPercent = 0.0f;

bool IsEyeGlow = false;
bool IsCheekGlowApply = false;

bool Sound_flag = true;
bool PlayBg = false;
int32_t WHichLevel = 0;
bool isPreviewOn = false;
bool IsLoadingPresent = false;
bool IsPopupOpen = false;
std::atomic<int32_t> zipFlag{0};

void ResetLook() {
  DressNo = 1;
  for (float* p :
       {&Hairpercent,      &DressPercent,    &TopPercent,    &BottomPercent,  &WaistbandPercent,
        &SandalPercent,    &BraceletPercent, &HandonPercent, &CrownPercent,   &BgPercent,
        &EarringPercent,   &NecklacePercent, &LensPercent,   &EyebrowPercent, &LinerPercent,
        &EyeshadowPercent, &LashesPercent,   &GlowPercent,   &LipsPercent,    &BindiPercent,
        &NoseringPercent,  &GlovesPercent}) {
    *p = 0.0f;
  }
  IsCheekGlowApply = false;
  IsEyeGlow = false;
  for (int32_t* p :
       {&WaistbandNo, &NoseRingNo,   &BindiNo, &BottomNo,  &TopNo,       &EyelashNo, &WhichEyelash,
        &WhichLiner,  &WhicheyeBrow, &BgNo,    &HandsonNo, &BraceletNo,  &CrownNo,   &SandalNo,
        &NeckLaceNo,  &EarringNo,    &LipsNo,  &GlowNo,    &EyeShadowNo, &LensNo,    &HairNo}) {
    *p = 0;
  }
}

std::vector<LookEntry> LookStateTable() {
  return {
      {"DressNo", DressNo},
      {"TopNo", TopNo},
      {"BottomNo", BottomNo},
      {"WaistbandNo", WaistbandNo},
      {"SandalNo", SandalNo},
      {"BraceletNo", BraceletNo},
      {"HandsonNo", HandsonNo},
      {"CrownNo", CrownNo},
      {"BgNo", BgNo},
      {"HairNo", HairNo},
      {"EarringNo", EarringNo},
      {"NeckLaceNo", NeckLaceNo},
      {"LensNo", LensNo},
      {"EyeShadowNo", EyeShadowNo},
      {"GlowNo", GlowNo},
      {"LipsNo", LipsNo},
      {"WhicheyeBrow", WhicheyeBrow},
      {"WhichEyelash", WhichEyelash},
      {"EyelashNo", EyelashNo},
      {"WhichLiner", WhichLiner},
      {"BindiNo", BindiNo},
      {"NoseRingNo", NoseRingNo},
      {"Hairpercent", Hairpercent},
      {"DressPercent", DressPercent},
      {"TopPercent", TopPercent},
      {"BottomPercent", BottomPercent},
      {"WaistbandPercent", WaistbandPercent},
      {"SandalPercent", SandalPercent},
      {"BraceletPercent", BraceletPercent},
      {"HandonPercent", HandonPercent},
      {"CrownPercent", CrownPercent},
      {"BgPercent", BgPercent},
      {"EarringPercent", EarringPercent},
      {"NecklacePercent", NecklacePercent},
      {"LensPercent", LensPercent},
      {"EyebrowPercent", EyebrowPercent},
      {"LinerPercent", LinerPercent},
      {"EyeshadowPercent", EyeshadowPercent},
      {"LashesPercent", LashesPercent},
      {"GlowPercent", GlowPercent},
      {"LipsPercent", LipsPercent},
      {"BindiPercent", BindiPercent},
      {"NoseringPercent", NoseringPercent},
      {"GlovesPercent", GlovesPercent},
      {"IsEyeGlow", IsEyeGlow},
      {"IsCheekGlowApply", IsCheekGlowApply},
      {"Sound_flag", Sound_flag},
      {"PlayBg", PlayBg},
      {"WHichLevel", WHichLevel},
      {"isPreviewOn", isPreviewOn},
      {"IsLoadingPresent", IsLoadingPresent},
      {"IsPopupOpen", IsPopupOpen},
      {"zipFlag", zipFlag.load()},
  };
}
