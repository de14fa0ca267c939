// Hostile twins of the pack's files: each row replaces one file (put in front
// of the pack on the search paths) by a twin that lies, is cut short or holds
// absurd values, and plays to the screen that reads it. The screen builds and
// runs without what the twin spoils, after one line naming the file, and a
// lying sheet costs no more memory than its real data. Runs under ASan too.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Classes/AssetCatalogue.h"
#include "Classes/DressupView.h"
#include "Classes/MainScreen.h"
#include "Classes/MakeUpView.h"
#include "engine/formats/image.h"
#include "engine/formats/sheet_container.h"
#include "tests/game_e2e/pack_fixture.h"
#include "zk/build_settings.h"

namespace game_e2e {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const char kSheet[] = "Zelki2Makeup-0.pvr.ccz";

Bytes ReadPack(const std::string& name) {
  std::ifstream in(PackDir() / name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

zk::formats::SheetKey BuildKey() {
  return {zk::build_settings::kSheetKey[0], zk::build_settings::kSheetKey[1],
          zk::build_settings::kSheetKey[2], zk::build_settings::kSheetKey[3]};
}

Bytes SheetPvr() {
  return zk::formats::OpenSheetContainer(ReadPack(kSheet), BuildKey(), kSheet).value_or(Bytes{});
}

Bytes Deflate(const Bytes& plain) {
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  Bytes out(size);
  compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 6);
  out.resize(size);
  return out;
}

// The sheet's own data resealed with the build's key, declaring `declared` bytes.
Bytes LyingSheet(uint64_t declared) {
  return zk::formats::SealCompressedSheet(Deflate(SheetPvr()), declared, BuildKey());
}

// The sheet with one 32-bit field of its PVR header changed, sealed soundly.
Bytes SheetWithHeaderField(size_t offset, uint32_t value) {
  Bytes pvr = SheetPvr();
  for (size_t i = 0; i < 4 && offset + i < pvr.size(); ++i) {
    pvr[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  return zk::formats::SealSheetContainer(pvr, BuildKey());
}

Bytes FirstHalf(const std::string& name) {
  Bytes bytes = ReadPack(name);
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// The particle definition with the value of `key` replaced.
Bytes ParticleWith(const std::string& name, const std::string& key, const std::string& value) {
  const Bytes bytes = ReadPack(name);
  std::string text(bytes.begin(), bytes.end());
  const size_t at = text.find("<key>" + key + "</key>");
  const size_t open = text.find("<real>", at);
  const size_t close = text.find("</real>", open);
  if (at != std::string::npos && open != std::string::npos && close != std::string::npos) {
    text.replace(open + 6, close - open - 6, value);
  }
  return Bytes(text.begin(), text.end());
}

#if defined(__SANITIZE_ADDRESS__)
constexpr long kVisitPeakKb = 450 * 1024;
#else
constexpr long kVisitPeakKb = 200 * 1024;
#endif

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The skeleton with the parent of bone `bone` replaced.
Bytes SkeletonWithParent(const std::string& bone, const std::string& parent) {
  const Bytes bytes = ReadPack(catalogue::kSkeletonJson);
  nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded()) return {};
  for (nlohmann::json& b : doc["bones"]) {
    if (b.value("name", "") == bone) b["parent"] = parent;
  }
  const std::string text = doc.dump();
  return Bytes(text.begin(), text.end());
}

enum class Screen { kTitle, kMakeup, kDressup };

struct Twin {
  const char* kind;
  std::string file;
  std::function<Bytes()> make;
  Screen screen;
  // False for a twin whose damage the reader can do without (a PVR that
  // claims more mip levels than it holds shows its first level).
  bool refused = true;
};

void PrintTo(const Twin& twin, std::ostream* out) {
  *out << twin.kind;
}

std::vector<Twin> Twins() {
  const std::string title_bg = catalogue::FormatPattern(catalogue::kBackgroundPattern, 1);
  // PVR v3 header fields: height at 24, width at 28, mip levels at 44.
  return {
      {"SheetLyingWithinBudget", kSheet, [] { return LyingSheet(uint64_t{240} << 20); },
       Screen::kMakeup},
      {"SheetLyingFullSize", kSheet,
       [] { return LyingSheet((uint64_t{16384} * 16384 * 4) + 4096); }, Screen::kMakeup},
      {"SheetTruncated", kSheet, [] { return FirstHalf(kSheet); }, Screen::kMakeup},
      {"SheetClaims16384Square", kSheet, [] { return SheetWithHeaderField(24, 16384); },
       Screen::kMakeup},
      {"SheetWith9999MipLevels", kSheet, [] { return SheetWithHeaderField(44, 9999); },
       Screen::kMakeup, false},
      {"BackgroundLargerThanTheScreen", title_bg,
       [] {
         zk::formats::Image big{8192, 8192, std::vector<uint8_t>(size_t{8192} * 8192 * 4, 200)};
         return zk::formats::EncodeJpeg(big, 80);
       },
       Screen::kTitle, false},
      {"BackgroundTruncated", title_bg, [title_bg] { return FirstHalf(title_bg); }, Screen::kTitle},
      {"SkeletonMissingParent", catalogue::kSkeletonJson,
       [] { return SkeletonWithParent("body", "nobody"); }, Screen::kDressup},
      {"SkeletonCycle", catalogue::kSkeletonJson, [] { return SkeletonWithParent("root", "head"); },
       Screen::kDressup},
      {"ParticleHugeValue", catalogue::kParticleBackground,
       [] { return ParticleWith(catalogue::kParticleBackground, "emissionRate", "1e308"); },
       Screen::kTitle},
      {"ParticleInfiniteValue", catalogue::kParticleBackground,
       [] { return ParticleWith(catalogue::kParticleBackground, "angle", "inf"); }, Screen::kTitle},
  };
}

class HostileTwinTest : public PackTest, public ::testing::WithParamInterface<Twin> {
 protected:
  void TearDown() override {
    fs::remove_all(dir_);
    PackTest::TearDown();
  }
  fs::path dir_ = fs::temp_directory_path() / ("zk_twin_" + std::to_string(::getpid()));
};

TEST_P(HostileTwinTest, TheScreenGoesOnWithoutWhatTheTwinSpoils) {
  const Twin& twin = GetParam();
  fs::create_directories(dir_);
  const Bytes bytes = twin.make();
  ASSERT_FALSE(bytes.empty()) << twin.kind;
  std::ofstream(dir_ / twin.file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  UsePackPaths();
  std::vector<std::string> paths = zk::FileUtils::Get().GetSearchPaths();
  paths.insert(paths.begin(), dir_.string() + "/");
  zk::FileUtils::Get().SetSearchPaths(paths);

  const long before_kb = PeakResidentKb();
  zk::Scene* scene = twin.screen == Screen::kMakeup    ? MakeUpView::createScene()
                     : twin.screen == Screen::kDressup ? DressupView::createScene()
                                                       : MainScreen::createScene();
  ASSERT_NE(scene, nullptr) << "the screen was not built";
  zk::Director::Get().RunWithScene(scene);
  driver_.StepFrames(30);
  if (twin.screen == Screen::kMakeup) {
    EXPECT_NE(RunningScreen<MakeUpView>(), nullptr);
  } else if (twin.screen == Screen::kDressup) {
    EXPECT_NE(RunningScreen<DressupView>(), nullptr);
  } else {
    MainScreen* title = RunningScreen<MainScreen>();
    ASSERT_NE(title, nullptr);
    // The rest of the screen stands whatever became of the twin.
    std::multiset<std::string> images;
    CollectImages(title, images);
    EXPECT_EQ(images.count(catalogue::kTitleDollBody), 1u);
    EXPECT_EQ(images.count(catalogue::kTitlePlayButton), 1u);
    // Where the design puts it on a window of the design's size, whatever
    // size the background picture has.
    ASSERT_NE(title->GetPlayButton(), nullptr);
    EXPECT_NEAR(title->GetPlayButton()->GetPosition().x, 153.001f, 0.01f);
    EXPECT_NEAR(title->GetPlayButton()->GetPosition().y, 470.306f, 0.01f);
  }
  // The make-up screen's art is about 74 MB decoded; a lying sheet adds
  // little to what a visit costs (the sanitizers' own bookkeeping more).
  EXPECT_LT(PeakResidentKb() - before_kb, kVisitPeakKb) << "kB more at the peak";
  // The first line names the file; what follows is what the screen misses
  // (the frames of a refused sheet).
  const std::vector<std::string> errors = ErrorLines();
  if (!twin.refused) {
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    return;
  }
  ASSERT_FALSE(errors.empty()) << "nothing said about " << twin.file;
  EXPECT_NE(errors.front().find(twin.file), std::string::npos) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Pack, HostileTwinTest, ::testing::ValuesIn(Twins()),
                         [](const auto& twin) { return std::string(twin.param.kind); });

}  // namespace
}  // namespace game_e2e
