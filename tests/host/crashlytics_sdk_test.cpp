/*
 * Checks how the SDK wrapper loads a crash reporting library, forwards calls to it and lets go of
 * it, and what that library writes when the process dies. A loader put in by the test decides
 * which library file is opened; loading fills the global "ctx" with the library's functions and a
 * handle, and the wrapper's methods go through it. Since "ctx", the loader and the director
 * outlive a test, the fixture resets them around each one. The crash tests fork: the child dies by
 * a signal, and the parent reads the report left in a temp folder.
 */
#include "Classes/CrashlyticsSdk.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/director.h"
#include "tests/host/zip_builder.h"

namespace {

namespace fs = std::filesystem;

// A loader that maps "libcrashlytics.so" to one chosen file and counts opens.
struct LoaderProbe {
  std::string file;  // "" = the library is absent
  int opens = 0;
  std::vector<std::string> lookups;

  // Both functions keep a pointer to this probe, so it has to outlive its use as the loader.
  CrashlyticsSdk::Loader Make() {
    return {[this](const char* name) -> void* {
              // Counted before the name and the file are checked, so a failed attempt shows up in
              // the count too.
              ++opens;
              if (std::string(name) != "libcrashlytics.so" || file.empty()) return nullptr;
              return dlopen(file.c_str(), RTLD_LAZY);
            },
            [this](void* library, const char* name) {
              // Recorded before the lookup, so a symbol the library lacks is listed as well.
              lookups.emplace_back(name);
              return dlsym(library, name);
            }};
  }
};

// Names the report folder the way the host does.
void UseReportFolder(const fs::path& folder) {
  // The library is deliberately left open: a later dlopen of the same file then returns the loaded
  // copy, which still knows the folder.
  void* library = dlopen(ZK_CRASHLYTICS_LIB, RTLD_LAZY);
  auto set_folder =
      reinterpret_cast<void (*)(const char*)>(dlsym(library, "zk_crash_reports_set_folder"));
  if (set_folder) set_folder(folder.c_str());
}

// Deeper than any stack: every frame keeps a buffer alive across the call.
volatile int g_overflow_depth = 1 << 30;
__attribute__((noinline)) int Overflow(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth >= g_overflow_depth) return frame[0];
  // The addition after the call keeps this from being a tail call, which the compiler could turn
  // into a loop that uses no stack.
  return Overflow(depth + 1) + frame[0];
}

// Instances made directly so that each test can destroy its own.
class TestSdk : public CrashlyticsSdk {};

class CrashlyticsSdkTest : public ::testing::Test {
 protected:
  void SetUp() override { zk::Director::Reset(); }
  void TearDown() override {
    // A test that stops early can leave a context behind, and the next one would find it. The
    // system loader comes back after that, because the test's loader points into probe_, which
    // goes away with the fixture.
    CrashlyticsSdk::disposeContext();
    CrashlyticsSdk::setLoader(CrashlyticsSdk::systemLoader());
    zk::Director::Reset();
  }
  // The loader has to be set first, since loadCrashReporter opens the library through it.
  void Load(const std::string& file) {
    probe_.file = file;
    CrashlyticsSdk::setLoader(probe_.Make());
    CrashlyticsSdk::loadCrashReporter();
  }
  LoaderProbe probe_;
};

TEST_F(CrashlyticsSdkTest, RealLibraryFillsTheContextInOrder) {
  Load(ZK_CRASHLYTICS_LIB);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(probe_.lookups, (std::vector<std::string>{
                                "external_api_initialize", "external_api_set", "external_api_log",
                                "external_api_dispose", "external_api_set_user_identifier",
                                "external_api_set_user_name", "external_api_set_user_email"}));
  // RTLD_NOLOAD returns a handle just when the library is already loaded, so this also shows that
  // the context keeps it open. The dlclose below gives back this extra reference.
  void* library = dlopen(ZK_CRASHLYTICS_LIB, RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(ctx->external_api_log), dlsym(library, "external_api_log"));
  EXPECT_EQ(reinterpret_cast<void*>(ctx->external_api_dispose),
            dlsym(library, "external_api_dispose"));
  EXPECT_NE(ctx->handle, nullptr);
  dlclose(library);

  { TestSdk sdk; }  // destruction disposes the context
  EXPECT_EQ(ctx, nullptr);
}

struct BrokenLibrary {
  const char* label;
  const char* file;
};

class BrokenLibraryTest : public CrashlyticsSdkTest,
                          public ::testing::WithParamInterface<BrokenLibrary> {};

// However the load fails, "ctx" stays null, so a partly filled context is not kept, and the
// wrapper's calls have to cope with that. The count of one open shows that they do not try again.
TEST_P(BrokenLibraryTest, LeavesCrashReportingOffAndCallsHarmless) {
  Load(GetParam().file);
  EXPECT_EQ(probe_.opens, 1);
  EXPECT_EQ(ctx, nullptr);
  TestSdk sdk;
  sdk.set("key", "value");
  sdk.log("message");
  sdk.registerUser("id", "name", "mail");
  EXPECT_EQ(ctx, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Libraries, BrokenLibraryTest,
                         ::testing::Values(BrokenLibrary{"absent", ""},
                                           BrokenLibrary{"lacks_one_symbol", ZK_STUB_NO_EMAIL_LIB},
                                           BrokenLibrary{"null_initialise", ZK_STUB_NULL_INIT_LIB}),
                         [](const auto& test_case) { return std::string(test_case.param.label); });

// Records what the forwarding entries hand to the library.
std::vector<std::string> g_forwarded;
void* g_handle_seen = nullptr;
void RecordSet(void* h, const char* k, const char* v) {
  g_handle_seen = h;
  g_forwarded.push_back(std::string("set ") + k + "=" + v);
}
void RecordLog(void* h, const char* m) {
  g_handle_seen = h;
  g_forwarded.push_back(std::string("log ") + m);
}
void RecordId(void*, const char* t) {
  g_forwarded.push_back(std::string("id ") + t);
}
void RecordName(void*, const char* t) {
  g_forwarded.push_back(std::string("name ") + t);
}
void RecordEmail(void*, const char* t) {
  g_forwarded.push_back(std::string("email ") + t);
}
// Notes a null handle under its own name, so that a dispose call without the handle fails the
// comparison.
void RecordDispose(void* h) {
  g_forwarded.push_back(h ? "dispose" : "dispose null");
}

TEST_F(CrashlyticsSdkTest, CallsForwardOnlyNonEmptyTextsWithTheHandle) {
  Load(ZK_CRASHLYTICS_LIB);
  ASSERT_NE(ctx, nullptr);
  // Must run while the real handle and function are still in the context, as both are overwritten
  // below.
  ctx->external_api_dispose(ctx->handle);  // our library's handlers are not needed here
  // Its address serves as a handle no other code could pass by chance; the value does not matter.
  int handle = 0;
  ctx->handle = &handle;
  ctx->external_api_set = &RecordSet;
  ctx->external_api_log = &RecordLog;
  ctx->external_api_set_user_identifier = &RecordId;
  ctx->external_api_set_user_name = &RecordName;
  ctx->external_api_set_user_email = &RecordEmail;
  ctx->external_api_dispose = &RecordDispose;
  g_forwarded.clear();

  {
    TestSdk sdk;
    sdk.set("screen", "MainScreen");
    // An empty key or an empty value drops the whole call, while registerUser below drops just its
    // empty name and still forwards the id and the email.
    sdk.set("", "x");
    sdk.set("k", "");
    sdk.log("tapped");
    sdk.log("");
    sdk.registerUser("42", "", "kid@example.com");
  }
  EXPECT_EQ(g_forwarded, (std::vector<std::string>{"set screen=MainScreen", "log tapped", "id 42",
                                                   "email kid@example.com", "dispose"}));
  EXPECT_EQ(g_handle_seen, &handle);
  EXPECT_EQ(ctx, nullptr);
}

TEST_F(CrashlyticsSdkTest, GetInstanceCreatesOnceAndPostsTheLoaderOnce) {
  // Sets the loader without calling Load, because here getInstance has to bring about the loading.
  probe_.file = ZK_CRASHLYTICS_LIB;
  CrashlyticsSdk::setLoader(probe_.Make());
  CrashlyticsSdk* first = CrashlyticsSdk::getInstance();
  EXPECT_EQ(probe_.opens, 0);  // posted, not run yet
  // One turn of the main loop runs the posted load. The second turn further down would show a
  // second open if getInstance had posted again.
  zk::Director::Get().MainLoop(1.0f / 60);
  EXPECT_EQ(probe_.opens, 1);
  EXPECT_NE(ctx, nullptr);

  EXPECT_EQ(CrashlyticsSdk::getInstance(), first);
  zk::Director::Get().MainLoop(1.0f / 60);
  EXPECT_EQ(probe_.opens, 1);
}

TEST_F(CrashlyticsSdkTest, CrashWritesAReportAndEndsWithTheSignal) {
  zk::testing::TempDir reports;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The folder is named before the library is loaded through the SDK, in the child alone, so the
    // parent process keeps no crash handler.
    UseReportFolder(reports.path());
    Load(ZK_CRASHLYTICS_LIB);
    if (!ctx) _exit(3);
    TestSdk* sdk = new TestSdk;  // never destroyed: the crash ends the process
    sdk->set("screen", "DressupView");
    sdk->log("applying dress 5");
    sdk->registerUser("user-7", "Kid", "kid@example.com");
    raise(SIGSEGV);
    // Reached if the signal did not end the process. _exit skips destructors, so the child does
    // not delete the temp folder its parent still needs; codes 3 and 4 tell a failed load from a
    // survived signal.
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The child has to die by the signal itself: a handler that wrote its report and then exited
  // normally would fail here.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  fs::path report = reports.path() / ("crash-" + std::to_string(child) + ".txt");
  ASSERT_TRUE(fs::exists(report));
  std::string text = zk::testing::ReadWholeFile(report);
  for (const char* part :
       {"signal: SIGSEGV (11)", "backtrace:", "screen = DressupView", "applying dress 5",
        "user identifier: user-7", "user name: Kid", "user email: kid@example.com"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

// Crashing starts cannot fill the cache: naming the folder keeps the nine
// newest reports, so with the next crash there are ten.
TEST_F(CrashlyticsSdkTest, AtMostTenReportsAreKeptTheOldestRemoved) {
  zk::testing::TempDir reports;
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 13; ++i) {
    const fs::path report = reports.path() / ("crash-" + std::to_string(1000 + i) + ".txt");
    std::ofstream(report) << "signal: SIGSEGV (11)\n";
    // The files are created within moments of each other, so their ages are set by hand: 1000 is
    // 13 hours old, 1012 one hour.
    fs::last_write_time(report, now - std::chrono::hours(13 - i));
  }
  // Does not match the report names, so it must be neither counted nor removed.
  std::ofstream(reports.path() / "notes.txt") << "not a report";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    UseReportFolder(reports.path());
    Load(ZK_CRASHLYTICS_LIB);
    if (!ctx) _exit(3);
    raise(SIGSEGV);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(reports.path())) {
    left.insert(entry.path().filename().string());
  }
  std::set<std::string> expected{"notes.txt", "crash-" + std::to_string(child) + ".txt"};
  // Numbers 1004 to 1012 are the nine newest. With the child's own report that makes ten, and 1000
  // to 1003 are gone.
  for (int i = 4; i < 13; ++i) expected.insert("crash-" + std::to_string(1000 + i) + ".txt");
  EXPECT_EQ(left, expected);
}

// The handler needs a stack of its own when the thread's stack is used up.
TEST_F(CrashlyticsSdkTest, StackOverflowWritesAReportWithTheSignalAndABacktrace) {
  zk::testing::TempDir reports;
  // Neither of these two folders exists yet, so the report can appear only if they get created on
  // the way.
  const fs::path folder = reports.path() / "cache/crash-reports";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    UseReportFolder(folder);
    Load(ZK_CRASHLYTICS_LIB);  // on this thread, as on the engine thread
    if (!ctx) _exit(3);
    // The result decides the exit code, so the compiler cannot drop the call as unused.
    _exit(Overflow(0) == 0 ? 4 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  const fs::path report = folder / ("crash-" + std::to_string(child) + ".txt");
  ASSERT_TRUE(fs::exists(report));
  const std::string text = zk::testing::ReadWholeFile(report);
  EXPECT_NE(text.find("signal: SIGSEGV (11)"), std::string::npos) << text;
  const size_t trace = text.find("backtrace:\n");
  ASSERT_NE(trace, std::string::npos) << text;
  // Searched from the backtrace onward, so the range counted below covers that section alone. Its
  // heading ends in a newline too, so more than 5 means at least five lines of frames.
  const size_t keys = text.find("keys:", trace);
  // Frames of the overflow itself, not only the handler's.
  EXPECT_GT(std::count(text.begin() + static_cast<long>(trace),
                       text.begin() + static_cast<long>(keys), '\n'),
            5)
      << text;
}

}  // namespace
