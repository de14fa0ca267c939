// Named sprite frames from sheet indexes, process-wide. Sheets whose texture
// is a ".pvr.ccz" container are opened with the process-wide sheet key.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "engine/render/sprite_frame.h"

namespace zk {

class SpriteFrameCache {
 public:
  static SpriteFrameCache& Get();

  // Reads the index and the texture it names (next to the index). False and
  // one log line naming the file, with no frame added, on any failure.
  bool AddSpriteFramesWithFile(const std::string& plist);
  // The same with the texture file given explicitly.
  bool AddSpriteFramesWithFile(const std::string& plist, const std::string& texture_file);
  void AddSpriteFrame(SpriteFrame* frame, const std::string& name);

  SpriteFrame* GetSpriteFrameByName(const std::string& name) const;
  bool IsSpriteFramesWithFileLoaded(const std::string& plist) const;
  size_t GetSpriteFrameCount() const { return frames_.size(); }

  void RemoveSpriteFrames();
  void RemoveSpriteFramesFromFile(const std::string& plist);
  void RemoveSpriteFrameByName(const std::string& name);

 private:
  SpriteFrameCache() = default;
  Texture* LoadSheetTexture(const std::string& texture_file, const std::string& plist);

  std::map<std::string, RefPtr<SpriteFrame>> frames_;
  std::map<std::string, std::set<std::string>> names_by_file_;  // plist -> frame names
};

}  // namespace zk
