/*
 * Passes the game's requests to the host, each as one CallHost with a method id and at most one
 * argument. Only getCashPath reads the result; the other calls drop it, so a failure there goes
 * unnoticed by the caller. ScaleView stays inside the engine instead: it animates the running
 * scene and saves the ratio through PlatformServices.
 */
#include "Classes/NativeInterface.h"

#include <cmath>
#include <limits>

#include "Classes/PlatformServices.h"
#include "engine/actions/scale.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "host/api/host_transport.h"

std::atomic<float> scaleRatio{0.0f};

std::string NativeInterface::getCashPath() {
  zk::host::CallResult result = zk::host::CallHost(zk::host::HostMethod::kGetCashPath);
  // A failed call and a successful one without text both give "", so callers cannot tell them
  // apart.
  if (result.status != zk::host::CallStatus::kOk || !result.text) return "";
  return *result.text;
}

void NativeInterface::unzipResources(const std::string& password) {
  zk::host::CallHost(zk::host::HostMethod::kUnzipResources, zk::host::SecretText{password});
}

void NativeInterface::showMoreButton(int mode) {
  zk::host::CallHost(zk::host::HostMethod::kShowMoreButton, static_cast<int32_t>(mode));
}

void NativeInterface::hideMoreButton() {
  zk::host::CallHost(zk::host::HostMethod::kHideMoreButton);
}

void NativeInterface::SaveImageToGallery() {
  zk::host::CallHost(zk::host::HostMethod::kSaveImageToLibrary);
}

void NativeInterface::OpenShareActivityWithScore(float score) {
  zk::host::CallHost(zk::host::HostMethod::kOpenShareActivityWithScore, TruncateScore(score));
}

int64_t NativeInterface::TruncateScore(float score) {
  // NaN has to leave first: both comparisons below are false for it, and casting it to an integer
  // is undefined.
  if (std::isnan(score)) return 0;
  // 2^63 is exactly representable as a float; anything at or beyond it clamps.
  constexpr float kLimit = 9223372036854775808.0f;
  if (score >= kLimit) return std::numeric_limits<int64_t>::max();
  // Strictly less, because -2^63 itself fits in int64_t and may reach the cast. Ordinary values
  // just lose their fraction: -3.7 gives -3.
  if (score < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(score);
}

void NativeInterface::ScaleView(float r) {
  zk::Scene* scene = zk::Director::Get().GetRunningScene();
  if (!scene) return;
  // A scene already at exactly r is neither animated nor stored again.
  if (scene->GetScaleY() == r) return;
  scene->SetAnchorPoint({0.5f, 1.0f});
  // The animation starts from full height whatever the scale was: going from 0.8 to 0.9 jumps to
  // 1, then shrinks to 0.9. The setting is stored at once, not when the animation ends.
  scene->SetScaleY(1.0f);
  scene->RunAction(zk::ScaleTo::Create(0.5f, 1.0f, r));
  PlatformServices::StoreFloatSetting("ScaleRatio", r);
}
