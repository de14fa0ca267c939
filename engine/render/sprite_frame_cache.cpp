/*
 * Fills a process-wide table of named frames from sheet index files. Loading runs in one
 * direction: parse the index, settle the texture's name, fetch the texture from the texture cache
 * or out of a keyed container, build the frames, and only then write to the maps. One map finds a
 * frame by name; the other remembers which names an index brought in, so that a sheet can be
 * dropped as a whole.
 */
#include "engine/render/sprite_frame_cache.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/formats/image.h"
#include "engine/formats/plist.h"
#include "engine/formats/sheet_container.h"
#include "engine/formats/sprite_sheet.h"
#include "engine/platform/file_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"

namespace zk {
namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  // The length test comes first because the subtraction is unsigned and would wrap for a text
  // shorter than the suffix.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The texture named inside an index sits next to the index.
std::string SiblingOf(const std::string& plist, const std::string& file) {
  // With "ui/menu.plist", "menu.png" becomes "ui/menu.png"; an absolute path stays as it is.
  if (file.empty() || file.front() == '/') return file;
  const size_t slash = plist.rfind('/');
  return slash == std::string::npos ? file : plist.substr(0, slash + 1) + file;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::Get() {
  static SpriteFrameCache* cache = new SpriteFrameCache();  // never destroyed
  return *cache;
}

Texture* SpriteFrameCache::LoadSheetTexture(const std::string& texture_file,
                                            const std::string& plist) {
  if (!EndsWith(texture_file, ".pvr.ccz")) return TextureCache::Get().AddImage(texture_file);

  FileUtils& files = FileUtils::Get();
  const std::string full = files.FullPathForFilename(texture_file);
  Texture* cached = TextureCache::Get().GetTextureForKey(full.empty() ? texture_file : full);
  // A cached texture counts only if it belongs to the current device, since a handle means nothing
  // to another one.
  if (cached && cached->GetDevice() == GetCurrentDevice().get()) return cached;
  // A prefetch already under way is taken over instead of reading and decoding the file a second
  // time.
  if (TextureCache::Get().IsPrefetching(full)) return TextureCache::Get().AddPrefetched(full);

  std::optional<std::vector<uint8_t>> bytes = files.ReadFile(texture_file);
  if (!bytes) return nullptr;
  std::optional<formats::SheetKey> key = formats::GetSheetKey();
  if (!key) {
    LogError("SpriteFrameCache: no sheet key set to open %s (for %s)", texture_file.c_str(),
             plist.c_str());
    return nullptr;
  }
  std::optional<PageBytes> pvr = formats::OpenSheetContainer(*bytes, *key, full);
  if (!pvr) return nullptr;
  std::optional<formats::Image> image = formats::DecodePvr(*pvr, full);
  if (!image) return nullptr;
  // A lost context opens the sheet again with the key set at that time.
  return TextureCache::Get().AddImageOfFile(*image, full);
}

bool SpriteFrameCache::AddSpriteFramesWithFile(const std::string& plist) {
  return AddSpriteFramesWithFile(plist, "");
}

bool SpriteFrameCache::AddSpriteFramesWithFile(const std::string& plist,
                                               const std::string& texture_file) {
  std::optional<std::vector<uint8_t>> bytes = FileUtils::Get().ReadFile(plist);
  if (!bytes) return false;
  std::optional<formats::PlistValue> root = formats::ParsePlist(*bytes, plist);
  if (!root) return false;
  std::optional<formats::SheetIndex> index = formats::ParseSheetIndex(*root, plist);
  if (!index) return false;

  std::string texture_name = texture_file;
  if (texture_name.empty()) {
    texture_name = SiblingOf(plist, index->texture_file);
    // An index that names no texture falls back to its own path with the extension replaced:
    // "ui/menu.plist" looks for "ui/menu.png".
    if (index->texture_file.empty()) {
      const size_t dot = plist.rfind('.');
      texture_name = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
  }
  Texture* texture = LoadSheetTexture(texture_name, plist);
  if (!texture) return false;

  // Build every frame first so that a failure adds none.
  std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> frames;
  for (const formats::SheetFrame& f : index->frames) {
    SpriteFrame* frame = SpriteFrame::Create(texture, f.frame, f.rotated, f.offset, f.source_size);
    if (!frame) {
      LogError("SpriteFrameCache: bad frame %s in %s", f.name.c_str(), plist.c_str());
      return false;
    }
    frame->SetName(f.name);
    frames.emplace_back(f.name, frame);
  }
  // The entry is made only once nothing can fail any more, as its presence is what marks the plist
  // as loaded, even for a sheet without frames.
  std::set<std::string>& names = names_by_file_[plist];
  for (auto& [name, frame] : frames) {
    // A name already in the table now means the newer frame.
    frames_[name] = frame;
    names.insert(name);
  }
  return true;
}

void SpriteFrameCache::AddSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::GetSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  // The pointer carries no reference of its own; a caller that needs the frame beyond its removal
  // must hold one.
  return it == frames_.end() ? nullptr : it->second.Get();
}

bool SpriteFrameCache::IsSpriteFramesWithFileLoaded(const std::string& plist) const {
  return names_by_file_.count(plist) != 0;
}

void SpriteFrameCache::RemoveSpriteFrames() {
  frames_.clear();
  names_by_file_.clear();
}

void SpriteFrameCache::RemoveSpriteFramesFromFile(const std::string& plist) {
  auto it = names_by_file_.find(plist);
  if (it == names_by_file_.end()) return;
  for (const std::string& name : it->second) frames_.erase(name);
  names_by_file_.erase(it);
}

void SpriteFrameCache::RemoveSpriteFrameByName(const std::string& name) {
  frames_.erase(name);
}

}  // namespace zk
