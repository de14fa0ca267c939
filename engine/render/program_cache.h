// Shader programs by key, process-wide. Programs belong to the device they
// were compiled on: when the current device changes the cache starts afresh.
#pragma once

#include <map>
#include <string>

#include "engine/render/shader_program.h"

namespace zk {

class RenderDevice;

// Key of the standard "position, texture coordinate, colour" program.
inline constexpr const char* kStandardProgramKey = "zk_position_texture_color";

class ProgramCache {
 public:
  static ProgramCache& Get();

  // Retains; replaces a program under the same key.
  void AddProgram(ShaderProgram* program, const std::string& key);
  ShaderProgram* GetProgram(const std::string& key);
  // The key a program is cached under, "" when it is not cached.
  std::string KeyOf(const ShaderProgram* program) const;
  // The standard program, compiled on first use.
  ShaderProgram* GetStandardProgram();
  void RemoveAll();

 private:
  ProgramCache() = default;
  void DropIfDeviceChanged();

  std::map<std::string, ShaderProgram*> programs_;
  RenderDevice* device_ = nullptr;
};

}  // namespace zk
