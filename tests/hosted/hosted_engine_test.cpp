// The engine as a host with its own GL and UI threads drives it: start-up at
// the first sized surface, input queued from other threads and delivered at
// the next frame, lifecycle on the engine thread, and misuse that only logs.
#include "engine/view/hosted/hosted_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture_cache.h"
#include "engine/view/hosted/hosted_gl_view.h"
#include "tests/hosted/egl_test_context.h"
#include "tests/support/platform_skip.h"

namespace zk {
namespace {

using namespace host_codes;

// An application whose scene records every touch and key it receives.
class RecordingApp : public Application {
 public:
  bool ApplicationDidFinishLaunching() override {
    ++launches;
    launch_size = Director::Get().GetWinSize();
    Scene* scene = Scene::Create();
    auto* touches = EventListenerTouchOneByOne::Create();
    touches->on_touch_began = [this](Touch* t, Event*) {
      Record("began", t);
      return true;
    };
    touches->on_touch_moved = [this](Touch* t, Event*) { Record("moved", t); };
    touches->on_touch_ended = [this](Touch* t, Event*) { Record("ended", t); };
    touches->on_touch_cancelled = [this](Touch* t, Event*) { Record("cancelled", t); };
    Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(touches, scene);
    auto* keys = EventListenerKeyboard::Create();
    keys->on_key_pressed = [this](KeyCode c, Event*) {
      events.push_back("key down " + std::to_string(static_cast<int>(c)));
    };
    keys->on_key_released = [this](KeyCode c, Event*) {
      events.push_back("key up " + std::to_string(static_cast<int>(c)));
    };
    Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(keys, scene);
    Director::Get().RunWithScene(scene);
    return true;
  }
  void ApplicationDidEnterBackground() override {
    events.push_back("background");
    Director::Get().StopAnimation();
  }
  void ApplicationWillEnterForeground() override {
    events.push_back("foreground");
    Director::Get().StartAnimation();
  }
  void Record(const char* what, Touch* t) {
    const Vec2 p = t->GetLocation();
    events.push_back(std::string(what) + " " + std::to_string(t->GetId()) + " " +
                     std::to_string(static_cast<int>(p.x)) + "," +
                     std::to_string(static_cast<int>(p.y)));
  }

  int launches = 0;
  Size launch_size;
  std::vector<std::string> events;
};

class HostedEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.ResetForTesting();
    previous_ = SetLogSink([this](LogLevel, std::string_view, std::string_view line) {
      std::lock_guard lock(mutex_);
      log_.emplace_back(line);
    });
    dir_ = std::filesystem::temp_directory_path() / ("zk_hosted_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::string error;
    if (!context_.Create(96, 64, &error)) ZK_SKIP_WITHOUT_PLATFORM("EGL cannot start: " + error);
  }
  void TearDown() override {
    engine_.ResetForTesting();
    TextureCache::Get().RemoveAllTextures();
    context_.Destroy();
    SetLogSink(previous_);
    std::filesystem::remove_all(dir_);
  }
  void StartEngine() {
    engine_.Configure(dir_.string());
    engine_.SurfaceCreated();
    engine_.SurfaceChanged(96, 64);
    engine_.UseFixedFrameStep(true);
  }
  size_t LogCount(const std::string& part) {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& l : log_) n += l.find(part) != std::string::npos;
    return n;
  }
  // Runs fn on another thread, as a device's UI thread would call.
  static void FromUiThread(const std::function<void()>& fn) { std::thread(fn).join(); }

  HostedEngine engine_;
  RecordingApp app_;
  hosted_testing::EglTestContext context_;
  std::filesystem::path dir_;
  std::mutex mutex_;
  std::vector<std::string> log_;
  LogSink previous_;
};

TEST_F(HostedEngineTest, TheApplicationStartsOnceTheFirstSurfaceHasASize) {
  engine_.Configure(dir_.string());
  EXPECT_EQ(FileUtils::Get().GetWritablePath(), dir_.string() + "/");
  engine_.SurfaceCreated();
  EXPECT_EQ(app_.launches, 0);
  engine_.SurfaceChanged(96, 64);
  EXPECT_EQ(app_.launches, 1);
  EXPECT_EQ(app_.launch_size.width, 96);
  EXPECT_EQ(app_.launch_size.height, 64);
  ASSERT_NE(Director::Get().GetView(), nullptr);
  EXPECT_EQ(Director::Get().GetView(), engine_.GetView());
  engine_.SurfaceChanged(64, 96);  // a resize does not start it again
  EXPECT_EQ(app_.launches, 1);
  EXPECT_EQ(Director::Get().GetWinSize().height, 96);
  engine_.DrawFrame();
  EXPECT_EQ(Director::Get().GetFrameCount(), 1u);
  engine_.SurfaceCreated();  // a new context: objects are remade, no second start
  EXPECT_EQ(engine_.GetContextRecreations(), 1);
  EXPECT_EQ(app_.launches, 1);
}

TEST_F(HostedEngineTest, EveryMisuseLogsOnceAndDoesNothing) {
  struct Case {
    const char* name;
    std::function<void(HostedEngine&)> call;
    const char* logged;
  };
  const std::vector<Case> before_configure = {
      {"surfaceCreated", [](HostedEngine& e) { e.SurfaceCreated(); },
       "surfaceCreated before configure"},
      {"drawFrame", [](HostedEngine& e) { e.DrawFrame(); }, "drawFrame before the first surface"},
      {"surfaceChanged", [](HostedEngine& e) { e.SurfaceChanged(96, 64); },
       "surfaceChanged before the first surface"},
      {"touch", [](HostedEngine& e) { e.Touch(kActionDown, 0, 1, 1); },
       "touch before the first surface"},
      {"key", [](HostedEngine& e) { EXPECT_FALSE(e.Key(kKeyBack, true)); },
       "key before the first surface"},
      {"paused", [](HostedEngine& e) { e.Paused(); }, "paused before the first surface"},
      {"resumed", [](HostedEngine& e) { e.Resumed(); }, "resumed before the first surface"},
      {"lowMemory", [](HostedEngine& e) { e.LowMemory(); }, "lowMemory before the first surface"},
      {"zero size", [](HostedEngine& e) { e.SurfaceChanged(0, 0); }, "surfaceChanged(0, 0)"},
  };
  for (const Case& c : before_configure) {
    c.call(engine_);
    c.call(engine_);
    EXPECT_EQ(LogCount(c.logged), 1u) << c.name;
  }
  EXPECT_EQ(app_.launches, 0);
  EXPECT_EQ(Director::Get().GetView(), nullptr);
  EXPECT_FALSE(engine_.IsConfigured());

  // A created surface without a size yet: frames still wait.
  engine_.Configure(dir_.string());
  engine_.SurfaceCreated();
  engine_.DrawFrame();
  EXPECT_EQ(LogCount("drawFrame before the surface has a size"), 1u);
  engine_.SurfaceChanged(0, 0);
  EXPECT_EQ(app_.launches, 0);
  engine_.SurfaceChanged(96, 64);
  EXPECT_EQ(app_.launches, 1);
  engine_.Configure("/elsewhere");
  EXPECT_EQ(LogCount("configure after the first surface"), 1u);
  EXPECT_EQ(FileUtils::Get().GetWritablePath(), dir_.string() + "/");
  // Frames from a thread other than the GL thread are refused.
  std::thread([this] { engine_.DrawFrame(); }).join();
  EXPECT_EQ(LogCount("drawFrame off the GL thread"), 1u);
  EXPECT_EQ(Director::Get().GetFrameCount(), 0u);
}

TEST_F(HostedEngineTest, TouchesAndKeysFromTheUiThreadArriveAtTheNextFrameInOrder) {
  StartEngine();
  engine_.DrawFrame();  // the first scene enters
  FromUiThread([this] {
    engine_.Touch(kActionDown, 0, 10, 4);
    engine_.Touch(kActionMove, 0, 12, 8);
    engine_.Touch(kActionPointerDown, 1, 50, 30);
    engine_.Touch(kActionMove, 7, 1, 1);  // never went down
    engine_.Touch(kActionPointerUp, 1, 51, 31);
    engine_.Touch(kActionUp, 0, 13, 9);
    EXPECT_TRUE(engine_.Key(kKeyBack, true));
    EXPECT_TRUE(engine_.Key(kKeyBack, false));
    EXPECT_FALSE(engine_.Key(24, true));  // volume up stays the host's
  });
  EXPECT_TRUE(app_.events.empty()) << "nothing is delivered off the engine thread";
  engine_.DrawFrame();
  const int back = static_cast<int>(KeyCode::kBack);
  EXPECT_EQ(app_.events,
            (std::vector<std::string>{
                "began 0 10,60", "moved 0 12,56", "began 1 50,34", "ended 1 51,33", "ended 0 13,55",
                "key down " + std::to_string(back), "key up " + std::to_string(back)}));
  EXPECT_EQ(LogCount("touch for a pointer that never went down"), 1u);
}

TEST_F(HostedEngineTest, LifecycleIsDeliveredOnTheEngineThread) {
  StartEngine();
  engine_.DrawFrame();
  FromUiThread([this] {
    engine_.Touch(kActionDown, 0, 10, 10);
    engine_.Paused();
  });
  EXPECT_TRUE(app_.events.empty());
  engine_.DrawFrame();
  EXPECT_EQ(app_.events,
            (std::vector<std::string>{"began 0 10,54", "cancelled 0 10,54", "background"}));
  const uint64_t frames = Director::Get().GetFrameCount();
  engine_.DrawFrame();  // stopped: no frame
  EXPECT_EQ(Director::Get().GetFrameCount(), frames);
  engine_.Paused();   // already in the background, on the engine thread
  engine_.Resumed();  // on the engine thread: at once
  EXPECT_EQ(app_.events.back(), "foreground");
  EXPECT_EQ(app_.events.size(), 4u);
  engine_.DrawFrame();
  EXPECT_EQ(Director::Get().GetFrameCount(), frames + 1);
}

TEST_F(HostedEngineTest, LowMemoryPurgesOnlyUnusedTextures) {
  StartEngine();
  const std::string used = (dir_ / "used.png").string();
  const std::string unused = (dir_ / "unused.png").string();
  formats::Image image;
  image.width = image.height = 2;
  image.rgba.assign(16, 255);
  ASSERT_TRUE(FileUtils::WriteFileAtomically(used, formats::EncodePng(image)));
  ASSERT_TRUE(FileUtils::WriteFileAtomically(unused, formats::EncodePng(image)));
  RefPtr<Texture> held(TextureCache::Get().AddImage(used));
  TextureCache::Get().AddImage(unused);
  ReleasePool::Drain();
  FromUiThread([this] { engine_.LowMemory(); });
  EXPECT_NE(TextureCache::Get().GetTextureForKey(unused), nullptr);
  engine_.DrawFrame();
  EXPECT_EQ(TextureCache::Get().GetTextureForKey(unused), nullptr);
  EXPECT_EQ(TextureCache::Get().GetTextureForKey(used), held.Get());
}

TEST_F(HostedEngineTest, TheBackKeyIsTakenOnlyWhileTheRunningScreenListensForKeys) {
  StartEngine();
  EXPECT_FALSE(engine_.WantsBackKey()) << "the first scene has not entered yet";
  EXPECT_FALSE(engine_.Key(kKeyBack, true));
  EXPECT_FALSE(engine_.Key(kKeyBack, false));
  engine_.DrawFrame();
  EXPECT_TRUE(engine_.WantsBackKey());

  // The input gate closed (a screen committed to a change): back leaves the app.
  EventDispatcher& dispatcher = Director::Get().GetEventDispatcher();
  dispatcher.SetEnabled(false);
  engine_.DrawFrame();
  EXPECT_FALSE(engine_.WantsBackKey());
  FromUiThread([this] { EXPECT_FALSE(engine_.Key(kKeyBack, true)); });
  dispatcher.SetEnabled(true);
  engine_.DrawFrame();
  // A release goes where its press went, whatever changed in between.
  FromUiThread([this] { EXPECT_FALSE(engine_.Key(kKeyBack, false)); });
  FromUiThread([this] { EXPECT_TRUE(engine_.Key(kKeyBack, true)); });
  engine_.DrawFrame();
  dispatcher.SetEnabled(false);
  engine_.DrawFrame();
  FromUiThread([this] { EXPECT_TRUE(engine_.Key(kKeyBack, false)); });
  dispatcher.SetEnabled(true);
  engine_.DrawFrame();
  const int back = static_cast<int>(KeyCode::kBack);
  EXPECT_EQ(app_.events, (std::vector<std::string>{"key down " + std::to_string(back),
                                                   "key up " + std::to_string(back)}));

  // No key listener at all: the host keeps the key.
  dispatcher.RemoveAllListeners();
  engine_.DrawFrame();
  EXPECT_FALSE(engine_.WantsBackKey());
  EXPECT_FALSE(engine_.Key(kKeyBack, true));
}

TEST_F(HostedEngineTest, InputAfterACommittedChangeInTheSameFrameIsDropped) {
  StartEngine();
  engine_.DrawFrame();
  FromUiThread([this] { engine_.Touch(kActionDown, 0, 10, 4); });
  engine_.DrawFrame();  // a finger already down before the change
  // A listener that commits to a screen change on every press: it closes the
  // input gate, and the next screen's build opens it again at once.
  static int commits = 0;
  commits = 0;
  auto* listener = EventListenerTouchOneByOne::Create();
  listener->on_touch_began = [](Touch*, Event*) {
    ++commits;
    Director::Get().GetEventDispatcher().SetEnabled(false);
    Director::Get().GetEventDispatcher().SetEnabled(true);
    return false;
  };
  Director::Get().GetEventDispatcher().AddListenerWithFixedPriority(listener, -1);
  app_.events.clear();

  // Two fingers land in one frame on the button that changes the screen.
  FromUiThread([this] {
    engine_.Touch(kActionPointerDown, 1, 20, 4);
    engine_.Touch(kActionPointerDown, 2, 30, 4);
    engine_.Touch(kActionMove, 0, 11, 4);
    engine_.Touch(kActionPointerUp, 0, 11, 4);
    EXPECT_TRUE(engine_.Key(kKeyBack, true));
  });
  engine_.DrawFrame();
  EXPECT_EQ(commits, 1);
  // The finger that was down is cancelled, not released: it does nothing.
  EXPECT_EQ(app_.events, (std::vector<std::string>{"began 1 20,60", "cancelled 0 11,60"}));

  // The dropped finger's rest is dropped without a word; the next frame's
  // input is delivered.
  app_.events.clear();
  FromUiThread([this] {
    engine_.Touch(kActionMove, 2, 31, 4);
    engine_.Touch(kActionPointerUp, 2, 31, 4);
    engine_.Touch(kActionPointerUp, 1, 21, 4);
  });
  engine_.DrawFrame();
  EXPECT_EQ(app_.events, (std::vector<std::string>{"ended 1 21,60"}));
  EXPECT_EQ(LogCount("never went down"), 0u);
  FromUiThread([this] { engine_.Touch(kActionDown, 2, 5, 5); });
  engine_.DrawFrame();
  EXPECT_EQ(commits, 2);
  EXPECT_EQ(app_.events.back(), "began 2 5,59");
}

TEST_F(HostedEngineTest, AStormOfMovesStaysBoundedAndTheFramesGoOn) {
  StartEngine();
  engine_.DrawFrame();
  FromUiThread([this] {
    engine_.Touch(kActionDown, 0, 1, 1);
    for (int i = 0; i < 200000; ++i) engine_.Touch(kActionMove, 0, static_cast<float>(i % 90), 2);
    for (int i = 0; i < 2000; ++i) {
      engine_.Touch(kActionPointerDown, 1 + i % 5, 3, 3);
      engine_.Touch(kActionPointerUp, 1 + i % 5, 3, 3);
    }
    engine_.Touch(kActionUp, 0, 7, 7);
  });
  engine_.DrawFrame();
  EXPECT_LE(app_.events.size(), 2 * HostInputQueue::kMaxInputEvents);
  EXPECT_EQ(app_.events[1], "moved 0 " + std::to_string((200000 - 1) % 90) + ",62");
  EXPECT_EQ(app_.events.back(), "ended 0 7,57");
  EXPECT_EQ(LogCount("the input queue dropped events"), 1u);
  // Nothing is left down: the next press of every pointer is delivered.
  app_.events.clear();
  FromUiThread([this] {
    for (int p = 0; p < 6; ++p) engine_.Touch(kActionPointerDown, p, 1, 1);
  });
  engine_.DrawFrame();
  EXPECT_EQ(app_.events.size(), 6u);
  EXPECT_EQ(LogCount("already down"), 0u);
}

// The scene is built for a quarter of the surface, then the surface grows to
// its full size mid-session.
TEST_F(HostedEngineTest, ANewFrameSizeScalesTheRunningScreenToTheWholeFrame) {
  engine_.Configure(dir_.string());
  engine_.SurfaceCreated();
  engine_.SurfaceChanged(48, 32);
  engine_.UseFixedFrameStep(true);
  engine_.DrawFrame();
  Scene* scene = Director::Get().GetRunningScene();
  ASSERT_NE(scene, nullptr);
  LayerColor* backdrop = LayerColor::Create({200, 0, 0, 255});
  scene->AddChild(backdrop);
  std::vector<Vec2> taps;
  auto* listener = EventListenerTouchOneByOne::Create();
  listener->on_touch_began = [&taps, backdrop](Touch* t, Event*) {
    taps.push_back(backdrop->ConvertToNodeSpace(t->GetLocation()));
    return false;
  };
  Director::Get().GetEventDispatcher().AddListenerWithFixedPriority(listener, -1);

  engine_.SurfaceChanged(96, 64);
  engine_.DrawFrame();
  const std::vector<uint8_t> pixels = context_.ReadPixels();
  auto red_at = [&pixels](int x, int y) { return pixels[(static_cast<size_t>(y) * 96 + x) * 4]; };
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {94, 1}, {1, 62}, {94, 62}}) {
    EXPECT_EQ(red_at(x, y), 200) << "pixel " << x << "," << y;
  }
  // A tap at the new frame's top right lands on the screen's top right.
  FromUiThread([this] { engine_.Touch(kActionDown, 3, 94, 2); });
  engine_.DrawFrame();
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_NEAR(taps[0].x, 47, 0.01);
  EXPECT_NEAR(taps[0].y, 31, 0.01);

  // The next screen is built for the new size and is not scaled.
  Scene* next = Scene::Create();
  Director::Get().ReplaceScene(next);
  engine_.DrawFrame();
  EXPECT_EQ(next->GetScaleX(), 1.0f);
  EXPECT_EQ(next->GetScaleY(), 1.0f);
  // Back to the first size: the screen built for the larger one is scaled down.
  engine_.SurfaceChanged(48, 32);
  engine_.DrawFrame();
  EXPECT_EQ(next->GetScaleX(), 0.5f);
}

}  // namespace
}  // namespace zk
