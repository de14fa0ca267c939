// Hostile twins of the pack's files: each row replaces one file (put in front
// of the pack on the search paths) by a twin that lies, is cut short or holds
// absurd values, or is written in a layout the pack never uses, and plays to
// the screen that reads it. The screen builds and runs without what the twin
// spoils, after one line naming the file; a picture the decoder can read in
// its unusual layout shows at its size; a lying sheet costs no more memory
// than its real data. Runs under ASan too.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <csetjmp>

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
#if defined(ZK_TWIN_SOUNDS)
#include "engine/audio/sdl/sdl_mixer_backend.h"
#endif
#include "engine/formats/image.h"
#include "engine/formats/sheet_container.h"
#include "tests/game_e2e/pack_fixture.h"
#include "tests/platform/test_support.h"
#include "tests/support/platform_skip.h"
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
  const auto pvr = zk::formats::OpenSheetContainer(ReadPack(kSheet), BuildKey(), kSheet);
  return pvr ? Bytes(pvr->begin(), pvr->end()) : Bytes{};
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
constexpr long kVisitPeakKb = 450L * 1024;
#else
constexpr long kVisitPeakKb = 200L * 1024;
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

// The pack's picture decoded, the source of a twin in another layout.
zk::formats::Image PackPicture(const std::string& name) {
  const Bytes bytes = ReadPack(name);
  return zk::formats::DecodeImage(bytes, name).value_or(zk::formats::Image{});
}

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

struct PngLayout {
  int color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  int bit_depth = 8;
  int interlace = PNG_INTERLACE_NONE;
};

// `rows` (already in the layout's bytes) written by libpng in `layout`;
// `chunks` adds what the layout needs before the pixels (a palette).
Bytes WritePng(int width, const std::vector<Bytes>& rows, PngLayout layout,
               const std::function<void(png_structp, png_infop)>& chunks = {}) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> pointers;
  pointers.reserve(rows.size());
  for (const Bytes& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendPng, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(rows.size()),
               layout.bit_depth, layout.color_type, layout.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (chunks) chunks(png, info);
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The pack's picture as 16-bit RGBA (each byte widened, big-endian).
Bytes Png16Bit(const std::string& name) {
  const zk::formats::Image image = PackPicture(name);
  std::vector<Bytes> rows(static_cast<size_t>(image.height));
  for (size_t y = 0; y < rows.size(); ++y) {
    const uint8_t* src = image.rgba.data() + y * static_cast<size_t>(image.width) * 4;
    for (size_t i = 0; i < static_cast<size_t>(image.width) * 4; ++i) {
      rows[y].push_back(src[i]);
      rows[y].push_back(src[i]);
    }
  }
  return WritePng(image.width, rows, {.bit_depth = 16});
}

// The pack's picture written Adam7-interlaced.
Bytes PngInterlaced(const std::string& name) {
  const zk::formats::Image image = PackPicture(name);
  const size_t stride = static_cast<size_t>(image.width) * 4;
  std::vector<Bytes> rows(static_cast<size_t>(image.height));
  for (size_t y = 0; y < rows.size(); ++y) {
    rows[y].assign(image.rgba.begin() + static_cast<long>(y * stride),
                   image.rgba.begin() + static_cast<long>((y + 1) * stride));
  }
  return WritePng(image.width, rows, {.interlace = PNG_INTERLACE_ADAM7});
}

// A picture of the pack's picture's size in four palette colours, two of
// them see-through by a tRNS chunk.
Bytes PngPaletteWithTransparency(const std::string& name) {
  const zk::formats::Image image = PackPicture(name);
  std::vector<Bytes> rows(static_cast<size_t>(image.height));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < static_cast<size_t>(image.width); ++x) {
      rows[y].push_back(static_cast<uint8_t>((x / 8 + y / 8) % 4));
    }
  }
  return WritePng(
      image.width, rows, {.color_type = PNG_COLOR_TYPE_PALETTE},
      [](png_structp png, png_infop info) {
        static png_color palette[] = {{250, 80, 160}, {255, 255, 255}, {90, 40, 200}, {0, 0, 0}};
        static png_byte alpha[] = {255, 128, 0};
        png_set_PLTE(png, info, palette, 4);
        png_set_tRNS(png, info, alpha, 3, nullptr);
      });
}

struct JpegWriteError {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnJpegWriteError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegWriteError*>(cinfo->err)->jump, 1);
}

enum class JpegLayout { kCmyk, kProgressive, kArithmetic };

// The pack's picture written by libjpeg-turbo in `layout`.
Bytes JpegAs(const std::string& name, JpegLayout layout) {
  const zk::formats::Image image = PackPicture(name);
  const bool cmyk = layout == JpegLayout::kCmyk;
  const size_t components = cmyk ? 4 : 3;
  std::vector<Bytes> rows(static_cast<size_t>(image.height));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < static_cast<size_t>(image.width); ++x) {
      const uint8_t* px = image.rgba.data() + (y * static_cast<size_t>(image.width) + x) * 4;
      for (size_t c = 0; c < 3; ++c) rows[y].push_back(cmyk ? 255 - px[c] : px[c]);
      if (cmyk) rows[y].push_back(0);
    }
  }
  std::vector<JSAMPROW> pointers;
  pointers.reserve(rows.size());
  for (Bytes& row : rows) pointers.push_back(row.data());
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_compress_struct cinfo{};
  JpegWriteError err;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnJpegWriteError;
  Bytes out;
  if (setjmp(err.jump) == 0) {
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = static_cast<int>(components);
    cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    if (layout == JpegLayout::kProgressive) jpeg_simple_progression(&cinfo);
    if (layout == JpegLayout::kArithmetic) cinfo.arith_code = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_scanlines(&cinfo, pointers.data(), static_cast<JDIMENSION>(pointers.size()));
    jpeg_finish_compress(&cinfo);
    out.assign(buffer, buffer + size);
  }
  jpeg_destroy_compress(&cinfo);
  free(buffer);
  return out;
}

// The pack's mp3 with its frames overwritten after the first few hundred bytes.
Bytes Mp3Garbled(const std::string& name) {
  Bytes bytes = ReadPack(name);
  for (size_t i = 256; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  return bytes;
}

// A RIFF/WAVE file whose format chunk lies (no channels, an absurd rate) and
// whose data chunk claims far more than it holds.
Bytes WavBroken() {
  Bytes out;
  auto text = [&out](const char* s) { out.insert(out.end(), s, s + 4); };
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&out](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(0xFFFFFFF0u);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);            // PCM
  u16(0);            // channels
  u32(0xFFFFFFFFu);  // sample rate
  u32(0);            // byte rate
  u16(0);            // block align
  u16(16);           // bits per sample
  text("data");
  u32(0x7FFFFFF0u);
  for (int i = 0; i < 64; ++i) out.push_back(static_cast<uint8_t>(i));
  return out;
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
  // For a picture the decoder reads in its unusual layout: the screen shows
  // it at the pack's picture's size.
  bool shows = false;
  // Sounds are decoded by SDL_mixer (on its dummy driver), not recorded.
  bool sound = false;
};

void PrintTo(const Twin& twin, std::ostream* out) {
  *out << twin.kind;
}

std::vector<Twin> Twins() {
  const std::string title_bg = catalogue::FormatPattern(catalogue::kBackgroundPattern, 1);
  const std::string logo = catalogue::kTitleLogo;
  const std::string music = catalogue::kMusicBackground;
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
         zk::formats::Image big{8192, 8192, zk::PageBytes(size_t{8192} * 8192 * 4, 200)};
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
      {"Png16Bit", logo, [logo] { return Png16Bit(logo); }, Screen::kTitle, false, true},
      {"PngInterlaced", logo, [logo] { return PngInterlaced(logo); }, Screen::kTitle, false, true},
      {"PngPaletteWithTransparency", logo, [logo] { return PngPaletteWithTransparency(logo); },
       Screen::kTitle, false, true},
      // libjpeg-turbo gives no RGBA from CMYK: the picture is refused.
      {"JpegCmyk", title_bg, [title_bg] { return JpegAs(title_bg, JpegLayout::kCmyk); },
       Screen::kTitle},
      {"JpegProgressive", title_bg,
       [title_bg] { return JpegAs(title_bg, JpegLayout::kProgressive); }, Screen::kTitle, false,
       true},
      {"JpegArithmetic", title_bg, [title_bg] { return JpegAs(title_bg, JpegLayout::kArithmetic); },
       Screen::kTitle, false, true},
      {"Mp3Garbled", music, [music] { return Mp3Garbled(music); }, Screen::kTitle, true, false,
       true},
      {"WavBroken", music, [] { return WavBroken(); }, Screen::kTitle, true, false, true},
  };
}

const zk::Sprite* SpriteShowing(const zk::Node* node, const std::string& image) {
  if (auto* sprite = dynamic_cast<const zk::Sprite*>(node)) {
    if (sprite->GetImageName() == image) return sprite;
  }
  for (const zk::Node* child : node->GetChildren()) {
    if (const zk::Sprite* found = SpriteShowing(child, image)) return found;
  }
  return nullptr;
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

  std::optional<zk::testing::ScopedEnv> audio_driver;
  if (twin.sound) {
#if defined(ZK_TWIN_SOUNDS)
    audio_driver.emplace("SDL_AUDIODRIVER", "dummy");
    auto& mixer =
        zk::audio::AudioEngine::Get().UseBackend(std::make_unique<zk::audio::SdlMixerBackend>());
    if (!mixer.IsOpen())
      ZK_SKIP_WITHOUT_PLATFORM("the dummy audio driver could not be opened here");
#else
    GTEST_SKIP() << "this build has no SDL_mixer to decode sounds";
#endif
  }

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
    if (twin.shows) {
      const zk::formats::Image original = PackPicture(twin.file);
      const zk::Sprite* sprite = SpriteShowing(title, twin.file);
      ASSERT_NE(sprite, nullptr) << twin.file << " is not shown";
      ASSERT_NE(sprite->GetTexture(), nullptr) << twin.file << " has no picture";
      EXPECT_EQ(sprite->GetTexture()->GetPixelsWide(), original.width);
      EXPECT_EQ(sprite->GetTexture()->GetPixelsHigh(), original.height);
    }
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
