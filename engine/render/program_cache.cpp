/*
 * Keeps one reference to each program under its key and gives out plain pointers without adding
 * another. Adding and looking up first compare the current device with the remembered one and
 * empty the cache when they differ.
 */
#include "engine/render/program_cache.h"

#include "engine/render/render_device.h"

namespace zk {

ProgramCache& ProgramCache::Get() {
  static ProgramCache* cache = new ProgramCache();  // never destroyed, as the texture cache
  return *cache;
}

void ProgramCache::DropIfDeviceChanged() {
  RenderDevice* current = GetCurrentDevice().get();
  if (current == device_) return;
  RemoveAll();
  device_ = current;
}

void ProgramCache::AddProgram(ShaderProgram* program, const std::string& key) {
  DropIfDeviceChanged();
  if (!program) return;
  // Retained before the old entry is released, so adding the same program again under its key
  // cannot drop its last reference.
  program->Retain();
  auto [it, inserted] = programs_.emplace(key, program);
  if (!inserted) {
    it->second->Release();
    it->second = program;
  }
}

ShaderProgram* ProgramCache::GetProgram(const std::string& key) {
  DropIfDeviceChanged();
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second;
  // Only the standard program can be built on demand; other keys must have been added.
  if (key == kStandardProgramKey) return GetStandardProgram();
  return nullptr;
}

ShaderProgram* ProgramCache::GetStandardProgram() {
  DropIfDeviceChanged();
  auto it = programs_.find(kStandardProgramKey);
  if (it != programs_.end()) return it->second;
  ShaderProgram* program =
      ShaderProgram::Create(StandardVertexShader(), StandardFragmentShader(), kStandardProgramKey);
  if (!program) return nullptr;
  program->SetKeepsAlpha(true);
  AddProgram(program, kStandardProgramKey);
  return program;
}

void ProgramCache::RemoveAll() {
  // The map is emptied before the first Release, so nothing reached from there finds a program
  // being let go.
  auto programs = std::move(programs_);
  programs_.clear();
  for (auto& [key, program] : programs) program->Release();
}

std::string ProgramCache::KeyOf(const ShaderProgram* program) const {
  for (const auto& [key, p] : programs_) {
    if (p == program) return key;
  }
  return {};
}

}  // namespace zk
