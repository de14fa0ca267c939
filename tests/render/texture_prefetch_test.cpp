// Loading a list of pictures at once: decoding on worker threads, textures made
// on the calling thread in the order the caller asks, the same pixels as a
// direct load, bad and missing files logged once, pictures nobody asked for
// dropped, and sealed sheets opened off the GL thread. Runs under TSan too.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/formats/sheet_container.h"
#include "engine/render/null_device.h"
#include "engine/render/picture_prefetch.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "tests/render/render_test_support.h"
#include "tests/support/pinned_cores.h"
#include "tests/support/sanitized.h"

namespace zk {
namespace {

using render_testing::LogCapture;

// Keeps what each texture was created with, and in which order.
class RecordingDevice : public NullDevice {
 public:
  uint32_t CreateTexture(int width, int height, const uint8_t* rgba) override {
    const uint32_t handle = NullDevice::CreateTexture(width, height, rgba);
    pixels[handle].assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    order.push_back(handle);
    return handle;
  }
  std::map<uint32_t, std::vector<uint8_t>> pixels;
  std::vector<uint32_t> order;
};

// Straight-alpha pixels that differ per picture, so that premultiplying and
// mixing pictures up both show.
formats::Image Picture(int n) {
  const int w = 8 + n % 5;
  const int h = 6 + n % 3;
  formats::Image image{w, h, PageBytes(static_cast<size_t>(w) * h * 4)};
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = static_cast<uint8_t>(200 + n);
    image.rgba[i + 1] = static_cast<uint8_t>(i * 7 + n);
    image.rgba[i + 2] = static_cast<uint8_t>(n * 13);
    image.rgba[i + 3] = static_cast<uint8_t>((i / 4 * 37 + n) % 256);
  }
  return image;
}

class TexturePrefetchTest : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    previous_ = GetCurrentDevice();
    SetCurrentDevice(device_);
  }
  void TearDown() override {
    TextureCache::Get().EndPrefetch();
    formats::ClearSheetKey();
    RenderTest::TearDown();
    SetCurrentDevice(previous_);
  }
  std::vector<std::string> WritePictures(int count) {
    std::vector<std::string> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
      names.push_back(WritePng("p" + std::to_string(i) + ".png", Picture(i)));
    return names;
  }
  const std::vector<uint8_t>& PixelsOf(const Texture* texture) {
    return device_->pixels[texture->GetHandle()];
  }
  std::string Full(const std::string& name) const { return (dir_ / name).string(); }

  std::shared_ptr<RecordingDevice> device_ = std::make_shared<RecordingDevice>();
  std::shared_ptr<RenderDevice> previous_;
};

TEST_F(TexturePrefetchTest, TexturesMatchDirectLoadsAndAreMadeInTheOrderAsked) {
  const std::vector<std::string> names = WritePictures(40);
  TextureCache& cache = TextureCache::Get();
  std::vector<std::vector<uint8_t>> direct;
  for (const std::string& name : names) {
    Texture* texture = cache.AddImage(name);
    ASSERT_NE(texture, nullptr);
    direct.push_back(PixelsOf(texture));
  }
  cache.RemoveAllTextures();
  device_->order.clear();

  const size_t decodes = cache.GetDecodeCount();
  cache.Prefetch(names);
  // Asked for back to front: the last pictures are the ones workers reach last.
  std::vector<uint32_t> asked;
  for (size_t i = names.size(); i-- > 0;) {
    Texture* texture = cache.AddImage(names[i]);
    ASSERT_NE(texture, nullptr) << names[i];
    EXPECT_EQ(PixelsOf(texture), direct[i]) << names[i];
    EXPECT_EQ(texture->GetPath(), Full(names[i]));
    // Its file gives the pixels again after a lost context: no copy is kept.
    EXPECT_FALSE(texture->KeepsPixels()) << names[i];
    asked.push_back(texture->GetHandle());
  }
  cache.EndPrefetch();
  EXPECT_EQ(device_->order, asked);
  EXPECT_EQ(cache.GetDecodeCount(), decodes);
  EXPECT_EQ(cache.GetCachedTextureCount(), names.size());
  Texture* restored = cache.GetTextureForKey(Full(names[7]));
  ASSERT_NE(restored, nullptr);
  ASSERT_TRUE(restored->Restore());
  EXPECT_EQ(PixelsOf(restored), direct[7]);
  // Cached now: asking again gives the same texture, with no prefetch running.
  EXPECT_EQ(cache.AddImage(names[3])->GetHandle(), asked[names.size() - 4]);
}

TEST_F(TexturePrefetchTest, AddImagesLoadsAListInItsOrderWithNullForBadFiles) {
  std::vector<std::string> names = WritePictures(12);
  WriteBytes("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  names.insert(names.begin() + 5, "broken.png");
  names.insert(names.begin() + 7, "absent.png");
  LogCapture log;
  const std::vector<Texture*> textures = TextureCache::Get().AddImages(names);
  ASSERT_EQ(textures.size(), names.size());
  size_t made = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const bool bad = names[i] == "broken.png" || names[i] == "absent.png";
    EXPECT_EQ(textures[i] == nullptr, bad) << names[i];
    if (!bad) {
      ASSERT_LT(made, device_->order.size());
      EXPECT_EQ(device_->order[made++], textures[i]->GetHandle()) << names[i];
    }
  }
  EXPECT_EQ(made, device_->order.size());
  // One line for each bad file, naming it.
  EXPECT_EQ(log.Count(), 2u) << log.Joined();
  EXPECT_NE(log.Joined().find("broken.png"), std::string::npos) << log.Joined();
  EXPECT_NE(log.Joined().find("absent.png"), std::string::npos) << log.Joined();
}

TEST_F(TexturePrefetchTest, PicturesNobodyAskedForAreDroppedAndCachedOnesKept) {
  const std::vector<std::string> names = WritePictures(6);
  TextureCache& cache = TextureCache::Get();
  Texture* cached = cache.AddImage(names[0]);
  ASSERT_NE(cached, nullptr);
  device_->order.clear();

  cache.Prefetch(names);
  EXPECT_FALSE(cache.IsPrefetching(Full(names[0])));  // already cached: left out
  EXPECT_TRUE(cache.IsPrefetching(Full(names[4])));
  EXPECT_EQ(cache.AddImage(names[0]), cached);
  ASSERT_NE(cache.AddImage(names[2]), nullptr);
  EXPECT_FALSE(cache.IsPrefetching(Full(names[2])));  // taken once
  cache.EndPrefetch();

  EXPECT_FALSE(cache.IsPrefetching(Full(names[4])));
  EXPECT_EQ(cache.GetCachedKeys(), (std::vector<std::string>{Full(names[0]), Full(names[2])}));
  EXPECT_EQ(device_->order.size(), 1u);  // no texture for what nobody asked for
  // A later load decodes as usual.
  const size_t decodes = cache.GetDecodeCount();
  EXPECT_NE(cache.AddImage(names[4]), nullptr);
  EXPECT_EQ(cache.GetDecodeCount(), decodes + 1);
}

TEST_F(TexturePrefetchTest, ANewPrefetchEndsTheRunningOneAndDisablingLeavesLoadsAsTheyWere) {
  const std::vector<std::string> names = WritePictures(4);
  TextureCache& cache = TextureCache::Get();
  cache.Prefetch({names[0], names[1]});
  cache.Prefetch({names[2], names[3]});
  EXPECT_FALSE(cache.IsPrefetching(Full(names[0])));
  EXPECT_TRUE(cache.IsPrefetching(Full(names[3])));
  cache.EndPrefetch();

  cache.SetPrefetchEnabled(false);
  cache.Prefetch(names);
  EXPECT_FALSE(cache.IsPrefetching(Full(names[1])));
  cache.SetPrefetchEnabled(true);
}

TEST_F(TexturePrefetchTest, SealedSheetsAreOpenedOnWorkersOnlyWithAKey) {
  const formats::SheetKey key = {0x01234567u, 0x89abcdefu, 0x0badf00du, 0xfeedfaceu};
  const formats::Image sheet = Picture(3);
  WriteBytes("sheet.pvr.ccz", formats::SealSheetContainer(formats::EncodePvrRgba8888(sheet), key));
  TextureCache& cache = TextureCache::Get();

  cache.Prefetch({"sheet.pvr.ccz"});  // no key yet: left to the sheet loader's own path
  EXPECT_FALSE(cache.IsPrefetching(Full("sheet.pvr.ccz")));

  for (int part = 0; part < 4; ++part)
    formats::SetSheetKeyPart(part, key[static_cast<size_t>(part)]);
  // Second in the list: the first is the caller's, the rest go to the workers.
  WritePng("first.png", Picture(1));
  cache.Prefetch({"first.png", "sheet.pvr.ccz"});
  ASSERT_TRUE(cache.IsPrefetching(Full("sheet.pvr.ccz")));
  const size_t decodes = cache.GetDecodeCount();
  Texture* texture = cache.AddPrefetched(Full("sheet.pvr.ccz"));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(cache.GetDecodeCount(), decodes);
  EXPECT_EQ(texture->GetPixelsWide(), sheet.width);
  // The same pixels the cache makes of the decoded sheet directly.
  Texture* direct = cache.AddImage(sheet, "direct");
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(PixelsOf(texture), PixelsOf(direct));
  // After a lost context the sheet is opened again, not kept in memory.
  EXPECT_FALSE(texture->KeepsPixels());
  ASSERT_TRUE(texture->Restore());
  EXPECT_EQ(PixelsOf(texture), PixelsOf(direct));
}

TEST_F(TexturePrefetchTest, EndingMidwayLeavesTheWorkersToFinishAlone) {
  const std::vector<std::string> names = WritePictures(30);
  TextureCache& cache = TextureCache::Get();
  for (int round = 0; round < 8; ++round) {
    cache.Prefetch(names);
    // A few taken while the workers are still on the rest, then the end.
    ASSERT_NE(cache.AddImage(names[static_cast<size_t>(29 - round)]), nullptr);
    ASSERT_NE(cache.AddImage(names[static_cast<size_t>(round)]), nullptr);
    cache.EndPrefetch();
    EXPECT_EQ(cache.GetCachedTextureCount(), 2u);
    cache.RemoveAllTextures();
  }
  const std::vector<Texture*> all = cache.AddImages(names);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_NE(all[i], nullptr) << names[i];
}

TEST_F(TexturePrefetchTest, WorkersStopDecodingAheadAtTheLimitUntilPicturesAreTaken) {
  const std::vector<std::string> names = WritePictures(30);
  std::vector<PicturePrefetch::Request> requests;
  requests.reserve(names.size());
  for (const std::string& name : names) requests.push_back({name, Full(name)});
  PicturePrefetch::SetAheadLimit(1);  // one picture per worker at most
  {
    PicturePrefetch prefetch(requests, std::nullopt);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const size_t largest = static_cast<size_t>(12 * 8 * 4);  // Picture(n) is at most 12 x 8
    EXPECT_LE(prefetch.AheadBytes(), PicturePrefetch::WorkerCount() * largest);
    // Taking them all, in order, still gives every picture.
    for (const PicturePrefetch::Request& r : requests) {
      std::optional<formats::Image> image = prefetch.Take(r.key);
      ASSERT_TRUE(image) << r.name;
      EXPECT_EQ(image->width, Picture(std::stoi(r.name.substr(1))).width);
    }
    EXPECT_EQ(prefetch.AheadBytes(), 0u);
  }
  PicturePrefetch::SetAheadLimit(PicturePrefetch::kDefaultAheadBytes);
}

// A picture that needs more memory than the process can get: the decode that
// runs out is a refused picture with one line, on whichever thread it ran,
// and the rest of the list still loads. Runs in a child whose address space
// is capped just above what it uses.
TEST_F(TexturePrefetchTest, RunningOutOfMemoryRefusesOnePicture) {
#ifdef ZK_SANITIZED
  GTEST_SKIP() << "sanitizers reserve the address space a cap would take away";
#else
  auto AddressSpaceBytes = [] {
    std::ifstream status("/proc/self/status");
    std::string word;
    size_t kb = 0;
    while (status >> word) {
      if (word == "VmSize:") status >> kb;
    }
    return kb * 1024;
  };
  const std::vector<std::string> small = WritePictures(4);
  WritePng("huge.png", formats::Image{4096, 4096, PageBytes(size_t{4096} * 4096 * 4, 7)});
  std::filesystem::copy_file(Full("huge.png"), Full("huge2.png"));
  std::vector<PicturePrefetch::Request> requests;
  for (const std::string& name :
       {small[0], std::string("huge.png"), small[1], std::string("huge2.png"), small[2]}) {
    requests.push_back({name, Full(name)});
  }

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {  // the workers start before the cap
      PicturePrefetch warm({{small[0], Full(small[0])}, {small[3], Full(small[3])}}, std::nullopt);
      warm.Take(Full(small[0]));
      warm.Take(Full(small[3]));
    }
    const rlimit cap{AddressSpaceBytes() + (size_t{40} << 20), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(3);
    // An emulator (qemu-user) takes the cap and leaves its own process as it was.
    if (void* room = std::malloc(size_t{128} << 20)) {
      std::free(room);
      _exit(6);
    }
    LogCapture log;
    PicturePrefetch prefetch(requests, std::nullopt);
    int code = 0;
    for (const PicturePrefetch::Request& r : requests) {
      const bool huge = r.name.find("huge") != std::string::npos;
      if (prefetch.Take(r.key).has_value() == huge) code = 4;
    }
    if (log.Count() != 2) code = 5;
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 6) GTEST_SKIP() << "the address-space cap has no effect here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no cap, 4: wrong pictures refused, 5: not one line each";
#endif
}

TEST_F(TexturePrefetchTest, WorkersComeFromTheHardwareWithinBounds) {
  EXPECT_LE(PicturePrefetch::WorkerCount(), PicturePrefetch::kMaxWorkers);
  EXPECT_LE(PicturePrefetch::WorkerCountFor(1000), PicturePrefetch::kMaxWorkers);
  EXPECT_LE(PicturePrefetch::WorkerCountFor(1000),
            std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_LE(PicturePrefetch::WorkerCountFor(2), 2u);
  EXPECT_EQ(PicturePrefetch::WorkerCountFor(0), 0u);
}

// A process pinned to a few cores of a larger machine (taskset, a phone's
// cores switched off) gets one worker per core it may use but one, not one
// per core of the machine: more would only take turns with the GL thread.
TEST_F(TexturePrefetchTest, WorkersFollowTheCoresTheProcessMayRunOn) {
  for (size_t cores : {size_t{1}, size_t{2}, size_t{3}}) {
    const std::optional<unsigned> workers =
        zk::testing::WithFirstCores(cores, [] { return PicturePrefetch::WorkerCount(); });
    if (!workers) break;
    EXPECT_EQ(*workers, static_cast<unsigned>(cores) - 1) << cores << " cores";
  }
}

}  // namespace
}  // namespace zk
