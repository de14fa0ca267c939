/*
 * Hands out handles and keeps counts where a real device would talk to a driver. Textures,
 * programs and targets take their numbers from one counter, so a handle of one kind never equals
 * one of another, and zero means failure. A target owns a texture made through CreateTexture,
 * which DeleteTarget drops with it.
 */
#include "engine/render/null_device.h"

#include <cstring>

namespace zk {

uint32_t NullDevice::CreateTexture(int width, int height, const uint8_t*) {
  if (width <= 0 || height <= 0) return 0;
  ++live_textures_;
  return next_++;
}

void NullDevice::DeleteTexture(uint32_t texture) {
  // Zero stands for no texture and is ignored; the count goes no lower than zero.
  if (texture != 0 && live_textures_ > 0) --live_textures_;
}

uint32_t NullDevice::CreateProgram(const std::string& vertex_source,
                                   const std::string& fragment_source, std::string* log) {
  if (vertex_source.empty() || fragment_source.empty()) {
    if (log) *log = "empty shader source";
    return 0;
  }
  ++live_programs_;
  return next_++;
}

void NullDevice::DeleteProgram(uint32_t program) {
  if (program != 0 && live_programs_ > 0) --live_programs_;
  uniforms_.erase(program);
}

int NullDevice::GetUniformLocation(uint32_t program, const std::string& name) {
  // Every name is "active": callbacks still run and can be inspected.
  auto& names = uniforms_[program];
  // The size is read before the insertion, so new names get 0, 1, 2 in turn and a known name keeps
  // its number.
  auto [it, inserted] = names.emplace(name, static_cast<int>(names.size()));
  return it->second;
}

uint32_t NullDevice::CreateTarget(int width, int height) {
  uint32_t texture = CreateTexture(width, height, nullptr);
  if (texture == 0) return 0;
  // On a fresh device the texture is 1 and the target 2.
  uint32_t target = next_++;
  target_textures_[target] = texture;
  return target;
}

void NullDevice::DeleteTarget(uint32_t target) {
  auto it = target_textures_.find(target);
  if (it == target_textures_.end()) return;
  DeleteTexture(it->second);
  target_textures_.erase(it);
}

uint32_t NullDevice::GetTargetTexture(uint32_t target) const {
  auto it = target_textures_.find(target);
  return it == target_textures_.end() ? 0 : it->second;
}

bool NullDevice::ReadPixels(int, int, int width, int height, uint8_t* rgba) {
  if (width <= 0 || height <= 0) return false;
  std::memset(rgba, 0, static_cast<size_t>(width) * height * 4);
  return true;
}

}  // namespace zk
