// Fixtures of the game tests: a scratch resource directory with small
// pictures and sounds, the recording audio backend, a recording host, the
// plug-in calls, captured log lines and clean engine state around each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Classes/HostNatives.h"
#include "Classes/HueManger.h"
#include "Classes/LookState.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/formats/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/program_cache.h"
#include "engine/render/program_state.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/pressed_shade.h"
#include "host/api/host_transport.h"
#include "host/api/plugin_backend.h"

namespace game_testing {

// The hue angle (degrees in [0, 360)) a sprite is drawn with, read back from
// the matrix its program state uploads; nothing when it has no hue state.
inline std::optional<float> HueDegrees(const zk::Sprite* sprite) {
  if (!sprite || !sprite->GetProgramState()) return std::nullopt;
  const auto m = sprite->GetProgramState()->GetUniformValue(HueManger::kHueUniform);
  if (!m || m->size() != 9) return std::nullopt;
  // Closed form: M00 = cos + (1 - cos) / 3, M01 - M02 = 2 sin / sqrt(3).
  const double c = (3.0 * (*m)[0] - 1.0) / 2.0;
  const double s = ((*m)[1] - (*m)[2]) * std::sqrt(3.0) / 2.0;
  double deg = std::atan2(s, c) * 180.0 / M_PI;
  if (deg < -0.01) deg += 360.0;
  return static_cast<float>(deg);
}

// Whether a button shows it is pressed: it, or a picture of it that is shown,
// is drawn in the pressed shade.
inline bool ShowsPressed(const zk::Node* node) {
  if (!node || !node->IsVisible()) return false;
  if (node->GetDisplayedColor() == zk::ui::kPressedShade) return true;
  return std::any_of(node->GetChildren().begin(), node->GetChildren().end(),
                     [](const zk::Node* child) { return ShowsPressed(child); });
}

// The centre of a node in window coordinates.
inline zk::Vec2 CentreInWindow(const zk::Node* node) {
  const zk::Size s = node->GetContentSize();
  return node->ConvertToWorldSpace({s.width / 2, s.height / 2});
}

// Window sizes the activities are played at: the design size, twice it (scale
// factors that are powers of two), and a tall phone whose factors are not, so
// that a position left unscaled or scaled in the wrong precision shows.
struct WindowSize {
  const char* name;
  float width, height;
};
inline constexpr WindowSize kWindowSizes[] = {
    {"Design768x1024", 768, 1024}, {"Double1536x2048", 1536, 2048}, {"Phone1080x1920", 1080, 1920}};
inline void PrintTo(const WindowSize& size, std::ostream* os) {
  *os << size.name;
}
inline std::string WindowSizeName(const ::testing::TestParamInfo<WindowSize>& info) {
  return info.param.name;
}

inline zk::formats::Image SolidImage(int width, int height, zk::Color4B color) {
  zk::formats::Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = color.r;
    image.rgba[i + 1] = color.g;
    image.rgba[i + 2] = color.b;
    image.rgba[i + 3] = color.a;
  }
  return image;
}

// A host that offers every method, answers getCashPath with `cache_path` and
// keeps the calls in order.
class RecordingHost : public zk::host::HostTransport {
 public:
  struct Call {
    std::string method;
    std::string arg;  // DescribeArg: secrets appear redacted
    double game_time;
  };
  zk::host::CallResult CallStatic(zk::host::HostMethod method,
                                  const zk::host::HostArg& arg) override {
    const zk::host::HostMethodRow& row = zk::host::RowOf(method);
    std::lock_guard lock(mutex_);
    calls_.push_back({row.name, zk::host::DescribeArg(arg), zk::Director::Get().GetTotalTime()});
    if (const auto* secret = std::get_if<zk::host::SecretText>(&arg)) last_secret = secret->value;
    if (row.result == zk::host::ValueKind::kText) return {zk::host::CallStatus::kOk, cache_path};
    return {zk::host::CallStatus::kOk, std::nullopt};
  }
  std::vector<Call> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::vector<Call> CallsOf(const std::string& method) const {
    std::vector<Call> out;
    for (const Call& c : Calls()) {
      if (c.method == method) out.push_back(c);
    }
    return out;
  }
  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    for (const Call& c : Calls()) out.push_back(c.method + "(" + c.arg + ")");
    return out;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }

  std::string cache_path;
  std::string last_secret;

 private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

class RecordingPlugins : public zk::host::PluginBackend {
 public:
  void InitReviewPrompt(const char* key) override {
    calls.push_back(std::string("InitReviewPrompt:") + (key ? key : "null"));
  }
  void ShowReviewPrompt(bool force) override {
    calls.push_back(std::string("ShowReviewPrompt:") + (force ? "true" : "false"));
  }
  void InitAnalytics() override { calls.push_back("InitAnalytics"); }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    calls.push_back("SetUserProperty:" + name + "=" + value);
  }
  void SetScreen(const std::string& name, const std::string& screen_class) override {
    calls.push_back("SetScreen:" + name + "|" + screen_class);
  }
  size_t Count(const std::string& call) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
  }
  std::vector<std::string> calls;
};

// Clean engine and look state, a scratch directory on the search path, the
// recording audio backend and host.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zk::Director::Reset();
    ClearCaches();
    zk::audio::AudioEngine::Reset();
    audio_ = &zk::audio::AudioEngine::Get().UseBackend(
        std::make_unique<zk::audio::RecordingAudioBackend>());
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    dir_ = std::filesystem::temp_directory_path() /
           ("zk_game_" + std::to_string(::getpid()) + "_" + test);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    zk::FileUtils::Get().SetSearchPaths({dir_.string()});
    zk::FileUtils::Get().SetWritablePath(dir_.string() + "/");
    host_.cache_path = dir_.string();
    zk::host::SetHostTransport(&host_);
    zk::host::SetPluginBackend(&plugins_);
    ResetControls();
  }
  void TearDown() override {
    zk::Director::Reset();
    zk::ReleasePool::Drain();
    ClearCaches();
    zk::host::SetHostTransport(nullptr);
    zk::host::SetPluginBackend(nullptr);
    zk::audio::AudioEngine::Reset();
    ResetControls();
    std::filesystem::remove_all(dir_);
  }
  // Every look-state value, controls included, back to its start value.
  static void ResetControls() {
    for (const LookSlot& slot : LookSlots()) WriteLook(slot, slot.start);
    HostNatives::TakeUnzipFailure();  // a report a test left behind
  }
  static void ClearCaches() {
    zk::SpriteFrameCache::Get().RemoveSpriteFrames();
    zk::TextureCache::Get().RemoveAllTextures();
    zk::ProgramCache::Get().RemoveAll();
  }

  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(zk::FileUtils::WriteFileAtomically((dir_ / name).string(), bytes));
  }
  void WriteText(const std::string& name, const std::string& text) {
    WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  void WritePng(const std::string& name, int width, int height,
                zk::Color4B color = {200, 100, 50, 255}) {
    WriteBytes(name, zk::formats::EncodePng(SolidImage(width, height, color)));
  }

  // The effects and music calls the game made, as "call:file" or "call:volume".
  std::vector<std::string> AudioCalls(const std::string& only = "") const {
    std::vector<std::string> out;
    for (const auto& c : audio_->Calls()) {
      if (!only.empty() && c.call != only) continue;
      std::string text = c.call;
      if (c.file) text += ":" + *c.file;
      if (c.volume) text += ":" + std::to_string(*c.volume);
      out.push_back(text);
    }
    return out;
  }

  std::filesystem::path dir_;
  zk::audio::RecordingAudioBackend* audio_ = nullptr;
  RecordingHost host_;
  RecordingPlugins plugins_;
};

}  // namespace game_testing
