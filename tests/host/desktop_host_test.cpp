/*
 * Drives the desktop host through CallStatic, with a fresh temporary tree for each fixture test.
 * Outcomes come back in two ways that the tests compare: the CallResult of the call itself, and a
 * callback, which for an unpack runs on another thread and must be waited for. The settings go
 * into the DesktopHost constructor, so a test arranges its folders and paths before it builds the
 * host. Failure cases are tables of functions that break one thing each. Two tests fork, one to
 * lose root's rights and one to kill a copy half way.
 */
#include "host/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/message_box.h"
#include "host/desktop/picture_export.h"
#include "tests/host/zip_builder.h"

namespace zk::host {
namespace {

namespace fs = std::filesystem;
using zk::testing::ReadWholeFile;
using zk::testing::TempDir;

class DesktopHostTest : public ::testing::Test {
 protected:
  // Only the writable folder is created here. The cache, gallery and share folders do not exist
  // yet, so the tests that succeed also show that a first use works without them.
  DesktopHostTest() {
    settings_.cache_dir = tmp_ / "cache";
    settings_.archive_path = tmp_ / "res.zip";
    settings_.writable_dir = tmp_ / "writable";
    settings_.gallery_dir = tmp_ / "Pictures/Zelkiana";
    settings_.share_dir = tmp_ / "share";
    fs::create_directories(settings_.writable_dir);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before
  // any host call reads it.
  void WritePicture(const std::string& bytes) {
    std::ofstream(fs::path(settings_.writable_dir) / "my_image.jpg", std::ios::binary) << bytes;
  }

  // A host built inside a test body is destroyed before the fixture's members, so these paths
  // outlive it.
  TempDir tmp_;
  DesktopSettings settings_;
};

TEST_F(DesktopHostTest, OffersTheMethodsWithTheirArgumentKindsOnly) {
  DesktopHost host(settings_, nullptr);
  CallResult path = host.CallStatic(HostMethod::kGetCashPath, {});
  EXPECT_EQ(path.status, CallStatus::kOk);
  EXPECT_EQ(path.text, settings_.cache_dir);

  // An argument of another kind than the row's fails without reaching the host.
  EXPECT_EQ(host.CallStatic(HostMethod::kShowMoreButton, int64_t{1}).status, CallStatus::kFailed);
  // Hiding takes no argument, so even the int32_t that showing accepts is refused here.
  EXPECT_EQ(host.CallStatic(HostMethod::kHideMoreButton, int32_t{1}).status, CallStatus::kFailed);
  // Without a password the call is refused before any unpack starts, which the IsBusy check below
  // confirms.
  EXPECT_EQ(host.CallStatic(HostMethod::kUnzipResources, {}).status, CallStatus::kFailed);
  EXPECT_FALSE(host.GetMoreButton().shown);
  EXPECT_FALSE(host.IsBusy());

  EXPECT_EQ(host.CallStatic(HostMethod::kShowMoreButton, int32_t{4}).status, CallStatus::kOk);
  EXPECT_TRUE(host.GetMoreButton().shown);
  EXPECT_EQ(host.GetMoreButton().mode, 4);
  EXPECT_EQ(host.CallStatic(HostMethod::kHideMoreButton, {}).status, CallStatus::kOk);
  EXPECT_FALSE(host.GetMoreButton().shown);
}

TEST_F(DesktopHostTest, UnzipReportsFromItsOwnThread) {
  ASSERT_TRUE(zk::testing::WriteZip(settings_.archive_path, {{"a.png", "A"}}, "pw"));
  // Atomics, because the callback writes them on the unpack thread while the test reads them on
  // this one.
  std::atomic<int> reports{0};
  std::atomic<bool> success{false};
  std::atomic<bool> other_thread{false};
  const auto engine_thread = std::this_thread::get_id();
  {
    DesktopHost host(settings_, [&](bool ok) {
      success = ok;
      other_thread = std::this_thread::get_id() != engine_thread;
      // Counted last, so whoever sees the new count also sees the two flags that belong to it.
      ++reports;
    });
    EXPECT_EQ(host.CallStatic(HostMethod::kUnzipResources, SecretText{"pw"}).status,
              CallStatus::kOk);
    // CallStatic only starts the unpack; its kOk says nothing about the outcome. Without this wait
    // the checks below would race with the worker.
    host.WaitForUnpack();
    EXPECT_EQ(reports.load(), 1);
    EXPECT_TRUE(success.load());
    EXPECT_TRUE(other_thread.load());
    EXPECT_EQ(ReadWholeFile(fs::path(settings_.cache_dir) / "Resources/a.png"), "A");

    // Deliberately not followed by WaitForUnpack: the count of 2 after the scope holds only if the
    // destructor lets the running unpack finish and report.
    host.CallStatic(HostMethod::kUnzipResources, SecretText{"wrong"});
  }  // the destructor waits for the second unpack
  EXPECT_EQ(reports.load(), 2);
  EXPECT_FALSE(success.load());
}

// The player's retry asks the host again: every failure is reported as
// such, and once its cause is gone the next request unpacks.
struct UnpackFailure {
  // Serves both as the suffix of the test's name and as the text PrintTo shows on a failure.
  const char* name;
  // Breaks the unpack; returns the password the first request sends.
  std::function<std::string(const DesktopSettings&)> cause;
  // Undoes the cause so that a second request with the right password can succeed. It does nothing
  // for the wrong password, where the second request is itself the cure.
  std::function<void(const DesktopSettings&)> mend;
  bool as_other_user = false;  // permissions do not bind root
};

// GoogleTest finds this by argument-dependent lookup; otherwise it would print the struct as raw
// bytes.
void PrintTo(const UnpackFailure& failure, std::ostream* os) {
  *os << failure.name;
}

class DesktopHostUnpackFailureTest : public DesktopHostTest,
                                     public ::testing::WithParamInterface<UnpackFailure> {};

// Runs one request in a child process under an unprivileged user; whether it
// reported success.
bool UnpackAsNobody(const DesktopSettings& settings, const std::string& password) {
  pid_t child = fork();
  if (child == 0) {
    // The group goes first: once setuid has dropped root, the process may no longer change its
    // group.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    // Declared outside the host's scope, because the callback writes them until the host is
    // destroyed.
    bool reported = false, ok = false;
    {
      DesktopHost host(settings, [&](bool success) {
        reported = true;
        ok = success;
      });
      host.CallStatic(HostMethod::kUnzipResources, SecretText{password});
      host.WaitForUnpack();
    }
    // The exit code carries the result to the parent: 0 for a reported failure, 1 for a reported
    // success, 2 for no report and 3, above, for a user switch that failed. _exit keeps the child
    // from returning into the test runner and from flushing buffers copied from the parent.
    _exit(!reported ? 2 : ok ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Codes 2 and 3 or a death by signal fail the test here, so the false returned below cannot pass
  // for a reported failure.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "status " << status;
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST_P(DesktopHostUnpackFailureTest, IsReportedAndTheRetryUnpacksOnceTheCauseIsGone) {
  ASSERT_TRUE(zk::testing::WriteZip(settings_.archive_path, {{"a.png", "A"}}, "pw"));
  // Runs after the archive is written and before the host exists, since a cause may move the
  // archive or change the cache folder.
  const std::string password = GetParam().cause(settings_);
  std::vector<bool> reports;
  std::mutex mutex;
  DesktopHost host(settings_, [&](bool ok) {
    // The callback runs on the unpack thread, so the vector is guarded.
    std::lock_guard lock(mutex);
    reports.push_back(ok);
  });
  auto request = [&](const std::string& pw) {
    host.CallStatic(HostMethod::kUnzipResources, SecretText{pw});
    host.WaitForUnpack();
  };
  if (GetParam().as_other_user && geteuid() == 0) {
    // The child reports into its own copy of memory, so `reports` in this process stays empty on
    // this path.
    EXPECT_FALSE(UnpackAsNobody(settings_, password));
  } else {
    request(password);
    ASSERT_EQ(reports, std::vector<bool>{false});
  }
  EXPECT_FALSE(fs::exists(fs::path(settings_.cache_dir) / "Resources/a.png"));

  GetParam().mend(settings_);
  request("pw");
  // Only the last report is compared: the list is {false, true} when the first request ran here,
  // but just {true} when it ran in the child.
  EXPECT_EQ(reports.back(), true);
  EXPECT_EQ(ReadWholeFile(fs::path(settings_.cache_dir) / "Resources/a.png"), "A");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, DesktopHostUnpackFailureTest,
    ::testing::Values(
        UnpackFailure{
            "MissingArchive",
            [](const DesktopSettings& s) {
              // Moved aside rather than deleted, so that mending is the reverse rename.
              fs::rename(s.archive_path, s.archive_path + ".away");
              return std::string("pw");
            },
            [](const DesktopSettings& s) { fs::rename(s.archive_path + ".away", s.archive_path); }},
        UnpackFailure{"WrongPassword", [](const DesktopSettings&) { return std::string("wrong"); },
                      [](const DesktopSettings&) {}},
        UnpackFailure{
            "ReadOnlyCache",
            [](const DesktopSettings& s) {
              // The folder must exist before its permissions can be taken away.
              fs::create_directories(s.cache_dir);
              // The child that runs as another user must reach the archive.
              fs::permissions(fs::path(s.cache_dir).parent_path(),
                              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
              // Nobody keeps the write bit, not even the owner, so the unpack also fails when the
              // tests run as an ordinary user.
              fs::permissions(s.cache_dir, fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::group_read | fs::perms::others_read |
                                               fs::perms::others_exec);
              // The right password leaves the permissions as the only cause of failure.
              return std::string("pw");
            },
            [](const DesktopSettings& s) { fs::permissions(s.cache_dir, fs::perms::owner_all); },
            true}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(DesktopHostTest, GallerySaveNeverOverwrites) {
  WritePicture("JPEG1");
  std::vector<bool> reports;
  DesktopHost host(settings_, nullptr, [&](bool saved) { reports.push_back(saved); });
  // A set drops duplicates: had two of the three saves shared a name, its size would be 2.
  std::set<std::string> saved;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(host.CallStatic(HostMethod::kSaveImageToLibrary, {}).status, CallStatus::kOk);
    saved.insert(host.LastSavedPicture());
  }
  EXPECT_EQ(saved.size(), 3u);
  EXPECT_EQ(reports, (std::vector<bool>{true, true, true}));
  for (const std::string& p : saved) {
    EXPECT_EQ(fs::path(p).parent_path(), fs::path(settings_.gallery_dir));
    EXPECT_EQ(ReadWholeFile(p), "JPEG1");
  }
}

TEST_F(DesktopHostTest, ShareCopiesThePictureAndMissingPictureFails) {
  DesktopHost host(settings_, nullptr);
  // Silences the log just for the failure that is expected; the earlier sink is put back before
  // the part that must succeed.
  auto previous = SetLogSink([](LogLevel, std::string_view, std::string_view) {});
  EXPECT_EQ(host.CallStatic(HostMethod::kSaveImageToLibrary, {}).status, CallStatus::kFailed);
  SetLogSink(previous);

  WritePicture("JPEG2");
  ASSERT_EQ(host.CallStatic(HostMethod::kOpenShareActivityWithScore, int64_t{0}).status,
            CallStatus::kOk);
  EXPECT_EQ(fs::path(host.LastSharedPicture()).parent_path(), fs::path(settings_.share_dir));
  EXPECT_EQ(ReadWholeFile(host.LastSharedPicture()), "JPEG2");
}

// Lists the names directly inside a folder. They are sorted because directory iteration has no
// fixed order, which would break comparisons with a literal list. A folder that cannot be opened
// gives an empty list.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error-code forms are used because ++ would throw, and one caller polls a folder that
  // another process is writing to.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DesktopHostTest, StartRemovesTheTemporariesOfAKilledPictureWrite) {
  WritePicture("JPEG");
  std::ofstream(fs::path(settings_.writable_dir) / "my_image.jpg.tmp.Ab12Cd") << "half";
  // Has the same kind of suffix but belongs to another file, so a cleanup that matched only
  // ".tmp." would wrongly remove it.
  std::ofstream(fs::path(settings_.writable_dir) / "settings.json.tmp.Ab12Cd") << "not ours";
  // Building the host is enough to trigger the cleanup; no call follows.
  DesktopHost host(settings_, nullptr);
  EXPECT_EQ(Names(settings_.writable_dir),
            (std::vector<std::string>{"my_image.jpg", "settings.json.tmp.Ab12Cd"}));
}

struct GalleryFailure {
  const char* label;
  // Receives the settings by mutable reference, as most causes point gallery_dir elsewhere, and
  // therefore must run before the host is built.
  std::function<void(DesktopSettings&, const fs::path& tmp)> arrange;
};

class GalleryFailureTest : public DesktopHostTest,
                           public ::testing::WithParamInterface<GalleryFailure> {};

TEST_P(GalleryFailureTest, PlayerIsToldThePictureWasNotSaved) {
  WritePicture("JPEG");
  GetParam().arrange(settings_, tmp_.path());
  std::vector<bool> reports;
  DesktopHost host(settings_, nullptr, [&](bool saved) { reports.push_back(saved); });
  // The record of boxes outlives a single test, and the comparison below expects exactly one
  // entry.
  ClearShownMessageBoxes();
  auto previous = SetLogSink([](LogLevel, std::string_view, std::string_view) {});
  EXPECT_EQ(host.CallStatic(HostMethod::kSaveImageToLibrary, {}).status, CallStatus::kFailed);
  SetLogSink(previous);
  // The game hears of the failure, so it shows no "Photo saved!".
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_EQ(
      GetShownMessageBoxes(),
      (std::vector<MessageBoxRecord>{{"The picture could not be saved. Please try again.", ""}}));
  EXPECT_EQ(host.LastSavedPicture(), "");
  ClearShownMessageBoxes();
}

INSTANTIATE_TEST_SUITE_P(
    Causes, GalleryFailureTest,
    ::testing::Values(GalleryFailure{"missing_picture",
                                     [](DesktopSettings& s, const fs::path&) {
                                       // The gallery stays usable here; only the source is gone.
                                       fs::remove(fs::path(s.writable_dir) / "my_image.jpg");
                                     }},
                      GalleryFailure{"gallery_is_a_file",
                                     [](DesktopSettings& s, const fs::path& tmp) {
                                       std::ofstream(tmp / "file") << "x";
                                       s.gallery_dir = tmp / "file";
                                     }},
                      GalleryFailure{"gallery_under_a_file",
                                     [](DesktopSettings& s, const fs::path& tmp) {
                                       std::ofstream(tmp / "file") << "x";
                                       // A parent in the path is a regular file, so the folder
                                       // cannot be created.
                                       s.gallery_dir = tmp / "file/Zelkiana";
                                     }},
                      GalleryFailure{"dangling_link",
                                     [](DesktopSettings& s, const fs::path& tmp) {
                                       // The target is never created, so the name exists as a link
                                       // but leads to no folder.
                                       fs::create_directory_symlink(tmp / "nowhere", tmp / "link");
                                       s.gallery_dir = tmp / "link";
                                     }},
                      GalleryFailure{"read_only_file_system",
                                     [](DesktopSettings& s, const fs::path&) {
                                       // Nothing can be created under /proc, not even by root, so
                                       // this case does not depend on the user running the tests.
                                       s.gallery_dir = "/proc/zk-gallery";
                                     }}),
    [](const auto& test_case) { return std::string(test_case.param.label); });

TEST_F(DesktopHostTest, GalleryGivenAsALinkToAFolderIsUsed) {
  WritePicture("JPEG3");
  fs::create_directories(tmp_ / "real/Pictures");
  fs::create_directory_symlink(tmp_ / "real/Pictures", tmp_ / "gallery-link");
  settings_.gallery_dir = tmp_ / "gallery-link";
  DesktopHost host(settings_, nullptr);
  ASSERT_EQ(host.CallStatic(HostMethod::kSaveImageToLibrary, {}).status, CallStatus::kOk);
  const fs::path saved = host.LastSavedPicture();
  // Both sides are resolved, because the saved path may still go through the link.
  EXPECT_EQ(fs::canonical(saved.parent_path()), fs::canonical(tmp_ / "real/Pictures"));
  EXPECT_EQ(ReadWholeFile(saved), "JPEG3");
  // One entry means that no temporary stays beside the picture.
  EXPECT_EQ(Names(tmp_ / "real/Pictures").size(), 1u);
}

// A copy killed half way leaves no picture under a final name; the next save
// removes what it left.
TEST_F(DesktopHostTest, KilledGalleryCopyLeavesNoCutPicture) {
  const fs::path fifo = tmp_ / "my_image.jpg";
  // A FIFO lets the test decide when the source ends: a reader blocks as long as a writer is open
  // and sends nothing more.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path gallery = tmp_ / "gallery";
  fs::create_directories(gallery);
  pid_t child = fork();
  if (child == 0) {
    ExportPicture(fifo, gallery, "Zelkiana");  // blocks on the half-written picture
    _exit(0);
  }
  ASSERT_GT(child, 0);
  {
    std::ofstream writer(fifo, std::ios::binary);  // opens once the child reads
    writer << std::string(5000, 'J') << std::flush;
    // Waits up to 200 times 10 ms, about 2 s, for the child's first file to appear, so that the
    // kill lands in the middle of the copy.
    for (int i = 0; i < 200 && Names(gallery).empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // SIGKILL cannot be caught, so the child gets no chance to tidy up.
    kill(child, SIGKILL);
    // Reaped while the writer is still open. If the writer closed first, the child could see the
    // end of the data and finish the cut picture.
    waitpid(child, nullptr, 0);
  }
  for (const std::string& name : Names(gallery)) {
    // rfind with position 0 matches only at the start of the name, so this is a prefix test.
    EXPECT_NE(name.rfind("Zelkiana-", 0), 0u) << name;  // final names begin so
  }
  // The FIFO gives way to a regular file of the same name, so the second export reads to an end
  // instead of blocking.
  fs::remove(fifo);
  std::ofstream(fifo, std::ios::binary) << "JPEG4";
  const std::string saved = ExportPicture(fifo, gallery, "Zelkiana");
  ASSERT_FALSE(saved.empty());
  // The new picture is the only entry, so whatever the killed copy left has been removed.
  EXPECT_EQ(Names(gallery), std::vector<std::string>{fs::path(saved).filename().string()});
}

TEST(DesktopSettingsTest, FlagsOverrideEnvironmentAndDefaultsFollowXdg) {
  setenv("HOME", "/home/kid", 1);
  // Values inherited from the session running the tests would otherwise replace the defaults
  // checked below.
  unsetenv("XDG_CACHE_HOME");
  unsetenv("XDG_PICTURES_DIR");
  unsetenv("ZELKIANA_CACHE_DIR");
  DesktopSettings defaults = DesktopSettings::FromEnvironment();
  EXPECT_EQ(defaults.cache_dir, "/home/kid/.cache/zelkiana");
  EXPECT_EQ(defaults.gallery_dir, "/home/kid/Pictures/Zelkiana");

  setenv("ZELKIANA_CACHE_DIR", "/env/cache", 1);
  EXPECT_EQ(DesktopSettings::FromEnvironment().cache_dir, "/env/cache");
  // The environment variable is still set here, which is what proves that the flag wins.
  EXPECT_EQ(DesktopSettings::FromEnvironment({"--cache-dir=/flag/cache"}).cache_dir, "/flag/cache");
  unsetenv("ZELKIANA_CACHE_DIR");
}

}  // namespace
}  // namespace zk::host
