// A real JVM (-Xcheck:jni) with the Java test host: the game's shared library
// is loaded by Java, exactly as the device host loads it.
#include <gtest/gtest.h>
#include <jni.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include "Classes/HostNatives.h"
#include "Classes/LookState.h"
#include "Classes/NativeInterface.h"
#include "Classes/PlatformServices.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/message_box.h"
#include "host/api/host_transport.h"
#include "host/api/plugin_backend.h"
#include "host/jni/java_call.h"
#include "host/jni/jni_transport.h"
#include "tests/host/zip_builder.h"
#include "tests/support/test_jvm.h"

namespace {

// The one rule for a return type: void, boolean, int or String are read,
// anything else (and a signature without a return type) is refused.
TEST(JavaReturnTest, ReadsFourReturnTypesAndRefusesTheRest) {
  using zk::host::JavaReturn;
  // The type after the closing parenthesis decides, not the parameters:
  // "(Ljava/lang/String;ZFFF)I" is kInt although a String and a boolean come first. "()" has
  // nothing after the parenthesis, "(I" does not close it and "V" has none, so all three are
  // refused.
  const std::pair<const char*, JavaReturn> cases[] = {
      {"()V", JavaReturn::kVoid},
      {"(Z)Z", JavaReturn::kBool},
      {"(Ljava/lang/String;ZFFF)I", JavaReturn::kInt},
      {"()Ljava/lang/String;", JavaReturn::kText},
      {"()Ljava/lang/Object;", JavaReturn::kUnsupported},
      {"(I)J", JavaReturn::kUnsupported},
      {"()[B", JavaReturn::kUnsupported},
      {"()", JavaReturn::kUnsupported},
      {"(I", JavaReturn::kUnsupported},
      {"V", JavaReturn::kUnsupported},
      {"", JavaReturn::kUnsupported},
  };
  for (const auto& [signature, kind] : cases) {
    // The cases share one EXPECT line, so the trace is what names the failing signature.
    SCOPED_TRACE(signature);
    EXPECT_EQ(zk::host::ReturnOf(signature), kind);
  }
}

#ifdef ZK_SANITIZED
// Takes the place of the JVM tests in a sanitized build, so the report shows a skip instead of
// just fewer tests.
TEST(JvmTest, RunsOnlyWithoutSanitizers) {
  GTEST_SKIP() << "the JVM's signal handling and JIT do not run under sanitizers";
}
#else

std::string JvmOutput() {
  return zk::testing_support::TestJvmOutput();
}

// The VM, its environment and the host class are static because the suite shares one JVM: JNI does
// not support several in one process. Java statics therefore carry over from test to test, while
// the captured log lines belong to a single test.
class JvmTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // An early return leaves loaded_ false, which SetUp then reports as a failure of the test.
    if (zk::testing_support::StartTestJvm(ZK_HOST_JAR, &vm_, &env_) != JNI_OK) return;
    // A global reference stays valid until it is deleted, so the class can be kept in a static for
    // the whole suite.
    host_ = static_cast<jclass>(
        env_->NewGlobalRef(env_->FindClass("com/zelkiana/game/ZelkianaActivity")));
    // Because Java does the loading, the VM runs the library's JNI_OnLoad, and the tests below
    // rely on the transport and plug-in backend it installs.
    jmethodID load = env_->GetStaticMethodID(host_, "loadLibrary", "(Ljava/lang/String;)V");
    jstring path = env_->NewStringUTF(ZK_GAME_LIB);
    env_->CallStaticVoidMethod(host_, load, path);
    env_->DeleteLocalRef(path);
    // An exception from the load is turned into a flag and cleared, since most JNI functions must
    // not be called while one is pending. DeleteLocalRef above is among the few that may.
    loaded_ = !env_->ExceptionCheck();
    env_->ExceptionClear();
  }

  void SetUp() override {
    ASSERT_NE(vm_, nullptr) << "JNI_CreateJavaVM failed";
    ASSERT_TRUE(loaded_) << "System.load of the game library failed";
    zk::Director::Reset();
    zk::host::HostCallLog::Clear();
    // Log lines can come from Java threads and from the test's own extra thread, so the sink and
    // its readers share a mutex.
    previous_ = zk::SetLogSink([this](zk::LogLevel, std::string_view, std::string_view line) {
      std::lock_guard lock(lines_mutex_);
      lines_.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to be replaced before the fixture is destroyed.
    if (vm_) zk::SetLogSink(previous_);
    zk::Director::Reset();
  }

  // Fetches the calls the Java host noted, one per line. The tests count on a drain emptying that
  // list: the host class outlives a test, so calls left behind could appear in a later test's
  // text.
  std::string DrainJavaCalls() {
    jmethodID drain = env_->GetStaticMethodID(host_, "drainCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env_->CallStaticObjectMethod(host_, drain));
    // The marker text differs from what the tests expect. An empty string would not do, because
    // one test expects exactly that and would pass on a failed drain.
    if (env_->ExceptionCheck() || !text) {
      env_->ExceptionDescribe();
      return "<drainCalls failed>";
    }
    // The characters belong to the VM until they are released, so they are copied into the string
    // first.
    const char* utf = env_->GetStringUTFChars(text, nullptr);
    std::string out = utf;
    env_->ReleaseStringUTFChars(text, utf);
    env_->DeleteLocalRef(text);
    return out;
  }
  bool Logged(const std::string& part) {
    std::lock_guard lock(lines_mutex_);
    for (const auto& l : lines_) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // Counts lines, not occurrences: a line that holds the part twice adds 1.
  size_t Count(const std::string& part) {
    std::lock_guard lock(lines_mutex_);
    size_t n = 0;
    for (const auto& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }
  // Under -Xcheck:jni the VM prints a warning about many kinds of JNI misuse and carries on, so
  // the misuse shows only in its output. A pending exception is checked separately because it
  // prints nothing by itself.
  void ExpectNoJniWarnings() {
    EXPECT_EQ(JvmOutput().find("WARNING"), std::string::npos) << JvmOutput();
    EXPECT_FALSE(env_->ExceptionCheck());
  }

  static inline JavaVM* vm_ = nullptr;
  // A JNIEnv is valid only on its own thread, so use this one only where SetUpTestSuite ran, not
  // inside a std::thread.
  static inline JNIEnv* env_ = nullptr;
  static inline jclass host_ = nullptr;
  static inline bool loaded_ = false;
  std::mutex lines_mutex_;
  std::vector<std::string> lines_;
  zk::LogSink previous_;
};

TEST_F(JvmTest, EveryCallReachesJavaWithItsSignatureAndArgument) {
  ASSERT_NE(zk::host::GetHostTransport(), nullptr) << "JNI_OnLoad installs the JNI transport";
  EXPECT_EQ(NativeInterface::getCashPath(), "/tmp/zelkiana-jvm-cache");
  NativeInterface::unzipResources("Pass50");
  NativeInterface::showMoreButton(4);
  NativeInterface::hideMoreButton();
  NativeInterface::SaveImageToGallery();
  NativeInterface::OpenShareActivityWithScore(2.9f);
  // A thread the JVM does not know is attached for its call.
  std::thread other([] { NativeInterface::showMoreButton(1); });
  // Joining before the drain makes the other thread's call the last one in the list.
  other.join();

  // The score 2.9 arrives as 2, because the fraction is cut off before the call.
  EXPECT_EQ(DrainJavaCalls(),
            "getCashPath\nunzipResources:Pass50\nshowMoreButton:4\nhideMoreButton\n"
            "saveImageToLibrary\nOpenShareActivityWithScore:2\nshowMoreButton:1");
  for (const auto& record : zk::host::HostCallLog::Snapshot()) {
    EXPECT_EQ(record.status, zk::host::CallStatus::kOk) << record.method;
  }
  // The password does reach Java in clear, as the drained text shows, but must not appear in a log
  // line.
  EXPECT_FALSE(Logged("Pass50"));
  ExpectNoJniWarnings();
}

TEST_F(JvmTest, MissingMethodAndThrowingHostLeaveNoExceptionPending) {
  // A class without the host's methods, and no class at all.
  zk::host::JniTransport without_methods(vm_, "java/lang/Object");
  EXPECT_EQ(without_methods.CallStatic(zk::host::HostMethod::kShowMoreButton, int32_t{1}).status,
            zk::host::CallStatus::kMethodNotFound);
  // A failed method lookup leaves a Java exception pending. The transport has to log and clear it
  // before it returns its status, or the next JNI call would run with it still set.
  EXPECT_TRUE(Logged("NoSuchMethodError"));
  zk::host::JniTransport without_class(vm_, "com/zelkiana/game/NoSuchActivity");
  EXPECT_EQ(without_class.CallStatic(zk::host::HostMethod::kGetCashPath, {}).status,
            zk::host::CallStatus::kMethodNotFound);
  EXPECT_TRUE(Logged("NoClassDefFoundError"));
  // The right method with an argument of the wrong kind never reaches Java.
  EXPECT_EQ(zk::host::JniTransport(vm_)
                .CallStatic(zk::host::HostMethod::kShowMoreButton, int64_t{1})
                .status,
            zk::host::CallStatus::kFailed);
  // A return type the call path does not read: refused, the method is not called.
  EXPECT_EQ(zk::host::CallJavaStatic(vm_, zk::host::kHostActivityClass, "drainCalls",
                                     "()Ljava/lang/Object;", {})
                .status,
            zk::host::CallStatus::kFailed);
  // Empty text shows that neither refused call ran: drainCalls itself exists in the host, so only
  // its return type stood in the way.
  EXPECT_EQ(DrainJavaCalls(), "");

  // A static flag makes the Java method throw. It is set back right after the one call because the
  // class is shared with the other tests.
  jfieldID mode = env_->GetStaticFieldID(host_, "throwFromShowMoreButton", "Z");
  env_->SetStaticBooleanField(host_, mode, JNI_TRUE);
  NativeInterface::showMoreButton(1);
  env_->SetStaticBooleanField(host_, mode, JNI_FALSE);
  NativeInterface::hideMoreButton();  // the next call works normally

  // Only the two NativeInterface calls are in the log: the calls above went straight to a
  // transport or to CallJavaStatic and so passed by CallHost, which writes the records.
  auto records = zk::host::HostCallLog::Snapshot();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].status, zk::host::CallStatus::kFailed);
  EXPECT_EQ(records[1].status, zk::host::CallStatus::kOk);
  EXPECT_TRUE(Logged("IllegalStateException: more button is broken"));
  // The throwing call is listed too, since Java noted it before it threw.
  EXPECT_EQ(DrainJavaCalls(), "showMoreButton:1\nhideMoreButton");
  ExpectNoJniWarnings();
}

TEST_F(JvmTest, NativesCalledFromAJavaThreadReachTheGame) {
  std::vector<std::string> boxes;
  std::vector<float> stored;
  PlatformServices::SetMessageBoxPresenter(
      [&](const std::string& message, const std::string&) { boxes.push_back(message); });
  PlatformServices::SetFloatSettingWriter(
      [&](const std::string&, float v) { stored.push_back(v); });
  // zipFlag is a global that outlives the test, so it is set to 0 here and again at the end.
  zipFlag = 0;
  zk::Scene* scene = zk::Scene::Create();
  zk::Director::Get().RunWithScene(scene);
  // One frame runs before the natives are called, so that what the next frame does can be put down
  // to them.
  zk::Director::Get().MainLoop(1.0f / 60);

  jmethodID call = env_->GetStaticMethodID(host_, "callNativesFromOtherThread", "(F)V");
  // The checks below read the results at once, so they rely on this Java method returning only
  // after its thread has done its work.
  env_->CallStaticVoidMethod(host_, call, jfloat{0.8f});
  ASSERT_FALSE(env_->ExceptionCheck());
  // The flag and the ratio are set directly on the Java thread, while the message box is handed to
  // the engine thread and shows up only after the next MainLoop.
  EXPECT_EQ(zipFlag.load(), 1);
  EXPECT_FLOAT_EQ(scaleRatio.load(), 0.8f);
  EXPECT_TRUE(Logged("0.800000 View Scale"));
  EXPECT_TRUE(boxes.empty());  // waits for the engine thread

  zk::Director::Get().MainLoop(1.0f / 60);
  EXPECT_EQ(boxes, std::vector<std::string>{HostNatives::kDownloadFailedMessage});
  EXPECT_EQ(stored, std::vector<float>{0.8f});
  EXPECT_EQ(scene->GetNumberOfRunningActions(), 1u);
  // Both callbacks hold references to local vectors, so they are taken out before the test
  // returns.
  PlatformServices::SetMessageBoxPresenter(nullptr);
  PlatformServices::SetFloatSettingWriter(nullptr);
  zipFlag = 0;
  ExpectNoJniWarnings();
}

TEST_F(JvmTest, ArchiveUnpackRunsOnAJavaWorkerThread) {
  const std::string password = "Jvm0Archive0Password0Of0Fifty0Letters0And0Digits0";
  zk::testing::TempDir tmp;
  const std::filesystem::path archive = tmp / "res.zip";
  std::string picture(200000, 'p');
  // Byte 1 is 7 and byte 36 is 252 % 251 = 1; the pattern repeats every 251 bytes. Since 4096 is
  // not a multiple of 251, a block of that size written twice or in the wrong place changes the
  // content.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7 % 251);
  ASSERT_TRUE(zk::testing::WriteZip(
      archive, {{"Default~ipad.png", picture}, {"sounds/click.mp3", "ID3 click"}}, password));

  jmethodID unpack = env_->GetStaticMethodID(
      host_, "unpackOnWorkerThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z");
  ASSERT_NE(unpack, nullptr);
  auto call = [&](const std::filesystem::path& destination, const char* secret) {
    jstring a = env_->NewStringUTF(archive.c_str());
    jstring d = env_->NewStringUTF(destination.c_str());
    // Without a secret, Java gets a null reference, not an empty string.
    jstring p = secret ? env_->NewStringUTF(secret) : nullptr;
    jboolean ok = env_->CallStaticBooleanMethod(host_, unpack, a, d, p);
    // EXPECT is used because ASSERT cannot return from a lambda that yields a value. Clearing
    // afterwards lets the remaining JNI calls run even if the check failed.
    EXPECT_FALSE(env_->ExceptionCheck());
    env_->ExceptionClear();
    env_->DeleteLocalRef(a);
    env_->DeleteLocalRef(d);
    if (p) env_->DeleteLocalRef(p);
    return ok == JNI_TRUE;
  };

  EXPECT_FALSE(call(tmp / "wrong", "not-the-password"));
  // A failed unpack must leave neither the destination folder nor a temporary behind, so the
  // archive is all that is listed.
  EXPECT_EQ(zk::testing::ListTree(tmp.path()), std::vector<std::string>{"res.zip"});
  EXPECT_FALSE(call(tmp / "none", nullptr));
  EXPECT_TRUE(Logged(archive.string()));

  // The same archive now opens with the right password, so the two failed tries must not have
  // changed it.
  ASSERT_TRUE(call(tmp / "cache", password.c_str()));
  EXPECT_EQ(zk::testing::ReadWholeFile(tmp / "cache/Default~ipad.png"), picture);
  EXPECT_EQ(zk::testing::ReadWholeFile(tmp / "cache/sounds/click.mp3"), "ID3 click");
  EXPECT_FALSE(Logged(password));
  EXPECT_FALSE(Logged("not-the-password"));
  ExpectNoJniWarnings();
}

TEST_F(JvmTest, DeviceBackendsWithoutTheirJavaClassesDoNothingAndLogOnce) {
  // This host has no AudioHost, SystemHost or Plugins class.
  ASSERT_NE(zk::host::GetPluginBackend(), nullptr) << "JNI_OnLoad installs the plug-in backend";
  // The first round meets the missing classes and logs; the second must stay silent, which keeps
  // each count below at 1.
  for (int i = 0; i < 2; ++i) {
    zk::audio::AudioEngine::Get().SetBackgroundMusicVolume(0.5f);
    zk::host::GetPluginBackend()->InitAnalytics();
    zk::host::GetPluginBackend()->InitReviewPrompt(nullptr);
    zk::ShowMessageBox("message", "title");
  }
  // The line is logged once per method, not once per class: Plugins appears twice, for
  // analyticsInit and for reviewInit.
  for (const char* missing :
       {"com/zelkiana/engine/AudioHost.setMusicVolume(F)V is missing",
        "com/zelkiana/game/Plugins.analyticsInit()V is missing",
        "com/zelkiana/game/Plugins.reviewInit(Ljava/lang/String;)V is missing",
        "com/zelkiana/engine/SystemHost.showMessageBox(Ljava/lang/String;Ljava/lang/String;)V "
        "is missing"}) {
    EXPECT_EQ(Count(missing), 1u) << missing;
  }
  ExpectNoJniWarnings();
}

#endif  // ZK_SANITIZED

}  // namespace
