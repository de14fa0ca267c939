// The Android app's road through the library, on a real JVM (-Xcheck:jni):
// the Java harness plays the app (a GL thread with an EGL context current, a
// UI thread sending touches, keys and the lifecycle, hosts built on the app's
// plain-Java logic) and drives the game only through EngineNatives and the
// host natives. Between steps the test reads the engine's state directly: the
// JVM loaded the same copy of the library that this binary links.
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Classes/DressupView.h"
#include "Classes/HostNatives.h"
#include "Classes/LevelScreen.h"
#include "Classes/LoadingScreen.h"
#include "Classes/LoadingScreenToLevel.h"
#include "Classes/LookState.h"
#include "Classes/MainScreen.h"
#include "Classes/testSplash.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/view/hosted/hosted_engine.h"
#include "engine/view/hosted/hosted_gl_view.h"
#include "host/api/plugin_backend.h"
#include "tests/hosted/egl_test_context.h"
#include "tests/support/test_jvm.h"
#include "zk/build_settings.h"

namespace {

#ifdef ZK_SANITIZED
TEST(AndroidHostRun, RunsOnlyWithoutSanitizers) {
  GTEST_SKIP() << "the JVM's own signal handlers and JIT code do not run under the sanitizers' "
                  "runtime (the JVM crashes on start); the engine code it drives is covered "
                  "under ASan by hosted_tests";
}
#else

namespace fs = std::filesystem;
constexpr int kWidth = 768;
constexpr int kHeight = 1024;

// --- the test-only natives of com.zelkiana.test.TestSurface
zk::hosted_testing::EglTestContext& Surface() {
  static auto* surface = new zk::hosted_testing::EglTestContext();
  return *surface;
}
jboolean CreateContext(JNIEnv*, jclass, jint width, jint height) {
  std::string error;
  const bool ok = Surface().Create(width, height, &error);
  if (!ok) zk::LogError("TestSurface: %s", error.c_str());
  return ok ? JNI_TRUE : JNI_FALSE;
}
void DestroyContext(JNIEnv*, jclass) {
  Surface().Destroy();
}
jbyteArray ReadPixels(JNIEnv* env, jclass) {
  std::vector<uint8_t> pixels = Surface().ReadPixels();
  jbyteArray out = env->NewByteArray(static_cast<jsize>(pixels.size()));
  if (out) {
    env->SetByteArrayRegion(out, 0, static_cast<jsize>(pixels.size()),
                            reinterpret_cast<const jbyte*>(pixels.data()));
  }
  return out;
}

template <class T>
T* RunningScreen() {
  zk::Scene* scene = zk::Director::Get().GetRunningScene();
  if (!scene || scene->GetChildren().empty()) return nullptr;
  return dynamic_cast<T*>(scene->GetChildren().front());
}

void CollectImages(const zk::Node* node, std::multiset<std::string>& out,
                   std::set<const zk::Texture*>& textures) {
  if (const auto* sprite = dynamic_cast<const zk::Sprite*>(node)) {
    if (sprite->IsVisible()) out.insert(sprite->GetImageName());
    textures.insert(sprite->GetTexture());
  }
  for (const zk::Node* child : node->GetChildren()) CollectImages(child, out, textures);
}

class AndroidHostRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zk_android_host_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    for (const char* d : {"cache", "files", "gallery", "scratch"}) fs::create_directories(dir_ / d);
    zk::SetLogSink([this](zk::LogLevel, std::string_view tag, std::string_view line) {
      std::lock_guard lock(log_mutex_);
      log_.push_back(std::string(tag) + ": " + std::string(line));
    });
    MakeVm();
    if (vm_) harness_ = FindGlobal("com/zelkiana/test/AndroidHostHarness");
  }
  void MakeVm() {
    if (vm_) return;  // one VM per process: a JVM cannot be made twice
    ASSERT_EQ(zk::testing_support::StartTestJvm(ZK_ANDROID_HOST_JAR, &vm_, &env_), JNI_OK);
    jclass surface = env_->FindClass("com/zelkiana/test/TestSurface");
    ASSERT_NE(surface, nullptr);
    const JNINativeMethod natives[] = {
        {const_cast<char*>("createContext"), const_cast<char*>("(II)Z"),
         reinterpret_cast<void*>(&CreateContext)},
        {const_cast<char*>("destroyContext"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&DestroyContext)},
        {const_cast<char*>("readPixels"), const_cast<char*>("()[B"),
         reinterpret_cast<void*>(&ReadPixels)},
    };
    ASSERT_EQ(env_->RegisterNatives(surface, natives, 3), JNI_OK);
    env_->DeleteLocalRef(surface);
  }
  void TearDown() override {
    if (harness_) Call("tearDown", "()V");
    zk::SetLogSink(nullptr);
    // The VM stays: a JVM cannot be created twice in one process.
    fs::remove_all(dir_);
  }

  jclass FindGlobal(const char* name) {
    jclass local = env_->FindClass(name);
    if (!local) {
      env_->ExceptionDescribe();
      ADD_FAILURE() << "no class " << name;
      return nullptr;
    }
    auto global = static_cast<jclass>(env_->NewGlobalRef(local));
    env_->DeleteLocalRef(local);
    return global;
  }
  // Calls a static harness method; a Java exception fails the test.
  jvalue Call(const char* method, const char* signature, ...) {
    jvalue result{};
    jmethodID id = env_->GetStaticMethodID(harness_, method, signature);
    if (!id) {
      env_->ExceptionDescribe();
      ADD_FAILURE() << "no harness method " << method << signature;
      return result;
    }
    va_list args;
    va_start(args, signature);
    const char kind = std::string(signature).back();
    const bool object = std::string(signature).find(")L") != std::string::npos ||
                        std::string(signature).find(")[") != std::string::npos;
    if (object) {
      result.l = env_->CallStaticObjectMethodV(harness_, id, args);
    } else if (kind == 'I') {
      result.i = env_->CallStaticIntMethodV(harness_, id, args);
    } else if (kind == 'Z') {
      result.z = env_->CallStaticBooleanMethodV(harness_, id, args);
    } else {
      env_->CallStaticVoidMethodV(harness_, id, args);
    }
    va_end(args);
    if (env_->ExceptionCheck()) {
      env_->ExceptionDescribe();
      ADD_FAILURE() << "harness " << method << " threw";
    }
    return result;
  }
  jstring Text(const std::string& s) { return env_->NewStringUTF(s.c_str()); }
  std::string TextOf(jobject text) {
    if (!text) return "<null>";
    const char* utf = env_->GetStringUTFChars(static_cast<jstring>(text), nullptr);
    std::string out = utf;
    env_->ReleaseStringUTFChars(static_cast<jstring>(text), utf);
    env_->DeleteLocalRef(text);
    return out;
  }
  std::string Drain(const char* what) { return TextOf(Call(what, "()Ljava/lang/String;").l); }
  void Frames(int n) { Call("frames", "(I)V", static_cast<jint>(n)); }
  // Design point of the 768 x 1024 layout (origin bottom-left) to window pixels (top-left).
  void Tap(float design_x, float design_y) {
    Call("tap", "(FF)V", static_cast<jdouble>(design_x), static_cast<jdouble>(kHeight - design_y));
  }
  template <class T>
  bool FramesUntil(int limit) {
    for (int i = 0; i < limit; i += 5) {
      if (RunningScreen<T>()) return true;
      Frames(5);
    }
    return RunningScreen<T>() != nullptr;
  }
  std::vector<uint8_t> Pixels() {
    auto array = static_cast<jbyteArray>(Call("pixels", "()[B").l);
    std::vector<uint8_t> out;
    if (!array) return out;
    out.resize(static_cast<size_t>(env_->GetArrayLength(array)));
    env_->GetByteArrayRegion(array, 0, static_cast<jsize>(out.size()),
                             reinterpret_cast<jbyte*>(out.data()));
    env_->DeleteLocalRef(array);
    return out;
  }
  size_t LogCount(const std::string& part) {
    std::lock_guard lock(log_mutex_);
    size_t n = 0;
    for (const auto& l : log_) n += l.find(part) != std::string::npos;
    return n;
  }
  std::string LogText() {
    std::lock_guard lock(log_mutex_);
    std::string out;
    for (const auto& l : log_) out += l + "\n";
    return out;
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  std::multiset<std::string> Images(std::set<const zk::Texture*>* textures = nullptr) {
    std::multiset<std::string> images;
    std::set<const zk::Texture*> seen;
    if (zk::Scene* scene = zk::Director::Get().GetRunningScene())
      CollectImages(scene, images, seen);
    if (textures) *textures = seen;
    return images;
  }

  fs::path dir_;
  static inline JavaVM* vm_ = nullptr;
  static inline JNIEnv* env_ = nullptr;
  jclass harness_ = nullptr;
  std::mutex log_mutex_;
  std::vector<std::string> log_;
};

TEST_F(AndroidHostRun, TheAppsPlainJavaLogicHolds) {
  jclass checks = FindGlobal("com/zelkiana/test/LogicChecks");
  ASSERT_NE(checks, nullptr);
  jmethodID run = env_->GetStaticMethodID(checks, "run", "(Ljava/lang/String;)Ljava/lang/String;");
  ASSERT_NE(run, nullptr);
  jstring scratch = Text((dir_ / "scratch").string());
  jobject failures = env_->CallStaticObjectMethod(checks, run, scratch);
  env_->DeleteLocalRef(scratch);
  if (env_->ExceptionCheck()) {
    env_->ExceptionDescribe();
    FAIL() << "LogicChecks.run threw";
  }
  EXPECT_EQ(TextOf(failures), "");
  env_->DeleteGlobalRef(checks);
  harness_ = nullptr;  // nothing to tear down
}

TEST_F(AndroidHostRun, PlaysTheGameThroughTheNativesAndSurvivesALostContext) {
  jstring cache = Text((dir_ / "cache").string()), files = Text((dir_ / "files").string());
  jstring archive = Text(ZK_ASSET_ARCHIVE), gallery = Text((dir_ / "gallery").string());
  jstring shipped = Text(ZK_ASSET_DIR);
  Call("setUp",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
       "String;)V",
       cache, files, archive, gallery, shipped);
  jstring lib = Text(ZK_GAME_LIB);
  Call("loadLibrary", "(Ljava/lang/String;)V", lib);
  zk::HostedEngine& engine = zk::HostedEngine::Get();

  // Bad calls before configure and before the first surface: each logs once, nothing starts.
  Call("surfaceCreated", "()V");
  Frames(2);
  Call("surfaceChanged", "(II)V", kWidth, kHeight);
  Call("touch", "(IIFF)V", 0, 0, 10.0, 10.0);
  EXPECT_FALSE(Call("key", "(IZ)Z", 4, JNI_TRUE).z);
  Call("paused", "()V");
  Call("resumed", "()V");
  Call("lowMemory", "()V");
  for (const char* line :
       {"surfaceCreated before configure", "drawFrame before the first surface",
        "surfaceChanged before the first surface", "touch before the first surface",
        "key before the first surface", "paused before the first surface",
        "resumed before the first surface", "lowMemory before the first surface"}) {
    EXPECT_EQ(LogCount(line), 1u) << line;
  }
  EXPECT_EQ(zk::Director::Get().GetView(), nullptr);
  EXPECT_EQ(Drain("platformCalls"), "");

  // Start-up: the app's start (which copies the shipped splash picture, then configures the
  // engine, which removes a killed save's temporary), a GL context, the surface and its size.
  const fs::path leftover = dir_ / "files" / "my_image.jpg.tmp.a1B2c3";
  { std::ofstream(leftover) << "half a picture"; }
  Call("configure", "()V");
  EXPECT_TRUE(fs::exists(dir_ / "files" / "Resources" / "Default~ipad.png"));
  EXPECT_FALSE(fs::exists(leftover));
  ASSERT_TRUE(Call("createContext", "(II)Z", kWidth, kHeight).z);
  engine.UseFixedFrameStep(true);
  Call("surfaceCreated", "()V");
  Call("surfaceChanged", "(II)V", 0, 0);
  EXPECT_EQ(LogCount("surfaceChanged(0, 0)"), 1u);
  Frames(1);
  EXPECT_EQ(LogCount("drawFrame before the surface has a size"), 1u);
  Call("surfaceChanged", "(II)V", kWidth, kHeight);
  ASSERT_TRUE(engine.IsStarted());
  EXPECT_EQ(zk::Director::Get().GetWinSize().width, kWidth);
  Frames(2);
  EXPECT_NE(RunningScreen<testSplash>(), nullptr);
  EXPECT_EQ(Drain("pluginCalls"),
            "reviewInit:null\nanalyticsInit\nanalyticsSetUserProperty:Zelkiana=\n");

  // The splash takes no back key: the system leaves the app.
  EXPECT_FALSE(Call("key", "(IZ)Z", 4, JNI_TRUE).z);
  EXPECT_FALSE(Call("key", "(IZ)Z", 4, JNI_FALSE).z);

  // The splash asks for the unpack; the APK's archive cannot be read this time: the player is
  // told, and a tap on the splash asks again.
  Call("loseArchive", "(Z)V", JNI_TRUE);
  Frames(80);
  EXPECT_EQ(Drain("platformCalls"), "");
  Frames(20);  // 1.5 s: the splash asks for the unpack
  ASSERT_TRUE(Call("awaitHostIdle", "()Z").z);
  std::string calls = Drain("platformCalls");
  EXPECT_EQ(calls.find("openArchive\nlog:cannot unpack the resource archive"), 0u) << calls;
  Frames(2);
  EXPECT_EQ(Drain("platformCalls"),
            std::string("messageBox:|") + HostNatives::kUnzipFailedMessage + "\n");
  EXPECT_NE(RunningScreen<testSplash>(), nullptr);
  Call("loseArchive", "(Z)V", JNI_FALSE);
  Tap(384, 512);
  // The host copies the archive out of the APK (once for this install) and unpacks it.
  ASSERT_TRUE(Call("awaitHostIdle", "()Z").z);
  EXPECT_EQ(Drain("platformCalls"),
            "openArchive\nlog:resource archive copied into the cache\nunpack:true\n");
  ASSERT_TRUE(FramesUntil<MainScreen>(60)) << "the title never came:\n"
                                           << LogText() << Drain("platformCalls");
  EXPECT_TRUE(fs::exists(dir_ / "cache" / "Resources") ||
              fs::exists(dir_ / "cache" / "zelki_doll_bg.mp3"));

  // Two later starts of the same app: nothing is copied and nothing extracted, the folder stays.
  struct stat resources_before {};
  ASSERT_EQ(stat((dir_ / "cache" / "Resources").c_str(), &resources_before), 0);
  const size_t already = LogCount("already unpacked");
  Drain("platformCalls");
  for (int start = 2; start <= 3; ++start) {
    jstring password = Text(zk::build_settings::kArchivePassword);
    Call("startInANewProcess", "(Ljava/lang/String;)V", password);
    env_->DeleteLocalRef(password);
    EXPECT_EQ(Drain("platformCalls"), "unpack:true\nreported:true\n") << "start " << start;
  }
  EXPECT_EQ(LogCount("already unpacked"), already + 2);
  struct stat resources_after {};
  ASSERT_EQ(stat((dir_ / "cache" / "Resources").c_str(), &resources_after), 0);
  EXPECT_EQ(resources_after.st_ino, resources_before.st_ino);

  // A touch for a pointer that never went down.
  Call("touch", "(IIFF)V", 1, 5, 10.0, 10.0);
  Frames(1);
  EXPECT_EQ(LogCount("touch for a pointer that never went down"), 1u);

  // The music toggle, twice: volumes off, then on.
  Frames(120);
  Tap(55, 159);
  Frames(70);
  Tap(55, 159);
  Frames(70);
  const std::string audio = Drain("audioCalls");
  const std::string music = (dir_ / "cache").string();
  EXPECT_EQ(Count(audio, "playMusic:" + music), 1u) << audio;
  EXPECT_NE(audio.find("zelki_doll_bg.mp3:true\n"), std::string::npos) << audio;
  EXPECT_NE(audio.find("setMusicVolume:0.0\nsetEffectsVolume:1.17549435E-38\n"), std::string::npos)
      << audio;
  EXPECT_NE(audio.find("setMusicVolume:1.0\nsetEffectsVolume:1.0\n"), std::string::npos) << audio;
  EXPECT_GE(Count(audio, "btn_click.mp3:false:1.0:0.0:1.0"), 1u) << audio;

  EXPECT_FALSE(Call("key", "(IZ)Z", 4, JNI_TRUE).z) << "the title takes the back key";
  EXPECT_FALSE(Call("key", "(IZ)Z", 4, JNI_FALSE).z);

  // The window shrinks to a quarter (split screen): the title is scaled to the new frame, and
  // play is where it now shows.
  Call("surfaceChanged", "(II)V", kWidth / 2, kHeight / 2);
  Frames(2);
  Call("tap", "(FF)V", static_cast<jdouble>(153 / 2.0),
       static_cast<jdouble>((kHeight - 470) / 2.0));
  ASSERT_TRUE(FramesUntil<LevelScreen>(300)) << "play did not work in the smaller frame";
  EXPECT_FALSE(Call("key", "(IZ)Z", 4, JNI_TRUE).z) << "mode select takes the back key";
  EXPECT_FALSE(Call("key", "(IZ)Z", 4, JNI_FALSE).z);
  // Back to the whole window: the mode select, built for the small frame, fills it.
  Call("surfaceChanged", "(II)V", kWidth, kHeight);
  Frames(60);
  {
    const std::vector<uint8_t> frame = Pixels();
    ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth) * kHeight * 4);
    size_t lit = 0, quadrant = 0;
    for (int y = kHeight / 2; y < kHeight; ++y) {
      for (int x = kWidth / 2; x < kWidth; ++x, ++quadrant) {
        const uint8_t* p = &frame[(static_cast<size_t>(y) * kWidth + x) * 4];
        lit += p[0] > 16 || p[1] > 16 || p[2] > 16;
      }
    }
    EXPECT_GT(lit, quadrant / 2) << "the top right quarter of the frame is black";
  }
  Tap(170, 393);
  ASSERT_TRUE(FramesUntil<LoadingScreen>(120));
  EXPECT_FALSE(Call("key", "(IZ)Z", 4, JNI_TRUE).z) << "the loading screen takes the back key";
  EXPECT_FALSE(Call("key", "(IZ)Z", 4, JNI_FALSE).z);

  // A storm of moves from the UI thread between two frames: the queue stays bounded and the
  // next frame takes it all.
  const uint64_t frames_before_storm = zk::Director::Get().GetFrameCount();
  Call("moveStorm", "(I)V", 200000);
  EXPECT_LE(engine.QueuedEvents(), 2 * zk::HostInputQueue::kMaxInputEvents);
  Frames(1);
  EXPECT_EQ(engine.QueuedEvents(), 0u);
  EXPECT_EQ(zk::Director::Get().GetFrameCount(), frames_before_storm + 1);
  ASSERT_TRUE(FramesUntil<DressupView>(900));
  Frames(120);
  std::string plugins = Drain("pluginCalls");
  for (const char* screen : {"MainScreen", "LevelScreen", "DressupView"}) {
    const std::string name = std::string("ZelkiDoll-2 : ") + screen;
    const std::string call = "analyticsSetScreen:" + name + "|";
    EXPECT_NE(plugins.find(call + name), std::string::npos) << plugins;
  }
  EXPECT_NE(Drain("audioCalls").find("btn_click_main.mp3"), std::string::npos);

  // The second dress thumbnail, with the window shrunk to a quarter in the activity: the tap
  // where the thumbnail now shows chooses dress 2 at once; it is fitted 0.5 s later.
  Call("surfaceChanged", "(II)V", kWidth / 2, kHeight / 2);
  Call("tap", "(FF)V", static_cast<jdouble>(712 / 2.0),
       static_cast<jdouble>((kHeight - 580) / 2.0));
  Call("surfaceChanged", "(II)V", kWidth, kHeight);
  EXPECT_EQ(DressNo, 2);
  EXPECT_EQ(Images().count("dress_2.png"), 0u);
  Frames(26);  // 28 frames since the touch went down: not yet 0.5 s
  EXPECT_EQ(Drain("audioCalls").find("particle.mp3"), std::string::npos);
  Frames(6);
  EXPECT_NE(Drain("audioCalls").find("particle.mp3"), std::string::npos);
  Frames(2);
  EXPECT_EQ(Images().count("dress_2.png"), 1u);

  // Save on Android 9 without the storage permission: it is asked for, the player grants it,
  // and the picture is written and handed to the gallery.
  Call("setStoragePermission", "(IZZ)V", 28, JNI_FALSE, JNI_TRUE);
  Tap(52, 967);
  Frames(120);
  Tap(519, 967);
  Frames(90);
  const fs::path picture = dir_ / "files" / "my_image.jpg";
  ASSERT_TRUE(fs::exists(picture));
  std::ifstream jpeg(picture, std::ios::binary);
  EXPECT_EQ(jpeg.get(), 0xFF);
  EXPECT_EQ(jpeg.get(), 0xD8);
  ASSERT_TRUE(Call("awaitHostIdle", "()Z").z);
  calls = Drain("platformCalls");
  EXPECT_NE(calls.find("requestGalleryPermission\naddToGallery:my_image.jpg"), std::string::npos)
      << calls;
  EXPECT_NE(calls.find("pictureSaved:true"), std::string::npos) << calls;
  EXPECT_TRUE(fs::exists(dir_ / "gallery" / "my_image.jpg"));
  // The host's report reaches the engine thread: only then "Photo saved!".
  Frames(2);
  EXPECT_TRUE(IsPopupOpen);
  Tap(384, 154);  // the popup's OK
  Frames(60);

  // The back key opens the leave confirmation.
  EXPECT_TRUE(Call("key", "(IZ)Z", 4, JNI_TRUE).z);
  EXPECT_TRUE(Call("key", "(IZ)Z", 4, JNI_FALSE).z);
  EXPECT_FALSE(Call("key", "(IZ)Z", 24, JNI_TRUE).z);  // volume keys stay the system's
  Frames(90);
  zk::Layer* activity = RunningScreen<DressupView>();
  ASSERT_NE(activity, nullptr);
  ASSERT_NE(activity->GetChildByTag(LoadingScreenToLevel::kTag), nullptr);

  // The app goes to the background, the context is lost and a new one made:
  // with game time frozen, the frame after matches the frame before.
  engine.SetFixedFrameStep(0);
  Frames(2);
  std::set<const zk::Texture*> textures_before;
  const std::multiset<std::string> images_before = Images(&textures_before);
  const std::vector<uint8_t> before = Pixels();
  ASSERT_FALSE(before.empty());
  EXPECT_GT(std::count_if(before.begin(), before.end(), [](uint8_t b) { return b > 16; }),
            static_cast<long>(before.size() / 8))
      << "the frame before is nearly black";
  // The pause is on the GL thread before the view pauses: no frame is needed to deliver it.
  Call("paused", "()V");
  EXPECT_TRUE(engine.IsInBackground());
  Call("destroyContext", "()V");
  ASSERT_TRUE(Call("createContext", "(II)Z", kWidth, kHeight).z);
  Call("surfaceCreated", "()V");
  Call("surfaceChanged", "(II)V", kWidth, kHeight);
  Call("resumed", "()V");
  Frames(1);
  EXPECT_FALSE(engine.IsInBackground());
  EXPECT_EQ(engine.GetContextRecreations(), 1);
  EXPECT_EQ(LogCount("GL context recreated: 0 textures, 0 programs, 0 targets failed"), 1u);
  std::set<const zk::Texture*> textures_after;
  EXPECT_EQ(Images(&textures_after), images_before);
  EXPECT_EQ(textures_after, textures_before);
  const std::vector<uint8_t> after = Pixels();
  ASSERT_EQ(after.size(), before.size());
  size_t differing = 0;
  for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
  EXPECT_EQ(differing, 0u) << "bytes differ after the lost context";

  // The system ends the activity and makes another in the same process: it attaches to the
  // running host and engine, which are not configured again.
  Drain("platformCalls");
  EXPECT_FALSE(Call("configureAgain", "()Z").z);
  // Its "More" button shows what the game last asked for (hidden by the confirmation).
  EXPECT_EQ(Drain("platformCalls"),
            "moreButton:false\nstarted again, first=false, same bridge=true\n");
  EXPECT_EQ(LogCount("configure after the first surface"), 0u);

  // The game goes on: the confirmation's no button closes it.
  engine.UseFixedFrameStep(true);
  Tap(250, 70);
  Frames(90);
  EXPECT_EQ(activity->GetChildByTag(LoadingScreenToLevel::kTag), nullptr);

  // A looping effect is stopped by the id the host gave it; one-shots are not tracked.
  Drain("audioCalls");
  zk::audio::AudioEngine& sound = zk::audio::AudioEngine::Get();
  sound.PreloadEffect("btn_click.mp3");
  const int looping = sound.PlayEffect("btn_click.mp3", true);
  sound.StopEffect(looping);
  const int once = sound.PlayEffect("btn_click.mp3");
  sound.StopEffect(once);
  sound.StopAllEffects();
  const std::string effects = Drain("audioCalls");
  const std::string click = (dir_ / "cache").string();
  EXPECT_EQ(Count(effects, "preloadEffect:" + click), 1u) << effects;
  EXPECT_EQ(Count(effects, "btn_click.mp3:true:1.0:0.0:1.0\n"), 1u) << effects;
  EXPECT_EQ(Count(effects, "stopEffect:"), 1u) << effects;
  EXPECT_EQ(effects.substr(effects.size() - std::string("stopAllEffects\n").size()),
            "stopAllEffects\n");

  // The message box reaches SystemHost on the engine thread.
  Drain("platformCalls");
  Call("imageDownloadFailed", "()V");
  EXPECT_EQ(Drain("platformCalls"), "");
  Frames(1);
  EXPECT_EQ(Drain("platformCalls"),
            "messageBox:|There is some problem in downloading the Image. Please try after some "
            "time.\n");

  // A plug-in that throws: cleared and logged, the next call goes through.
  Drain("pluginCalls");
  Call("throwFromReviewShow", "(Z)V", JNI_TRUE);
  zk::host::GetPluginBackend()->ShowReviewPrompt(true);
  EXPECT_FALSE(env_->ExceptionCheck());
  Call("throwFromReviewShow", "(Z)V", JNI_FALSE);
  zk::host::GetPluginBackend()->ShowReviewPrompt(true);
  EXPECT_EQ(Drain("pluginCalls"), "reviewShow:true\nreviewShow:true\n");
  EXPECT_EQ(LogCount("IllegalStateException: review service is broken"), 1u);

  const std::string jvm_output = zk::testing_support::TestJvmOutput();
  EXPECT_EQ(jvm_output.find("WARNING"), std::string::npos) << jvm_output;
  EXPECT_FALSE(env_->ExceptionCheck());
}

#endif  // ZK_SANITIZED

}  // namespace
