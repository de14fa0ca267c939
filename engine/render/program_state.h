// A program plus the uniform values to draw with it. A Material carrying a
// program state is drawn with that state's program instead of the standard one.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/program_cache.h"
#include "engine/render/shader_program.h"

namespace zk {

// Runs at draw time with the program in use; uploads through the program
// (ShaderProgram::SetUniformMatrix3 and friends).
using UniformCallback = std::function<void(ShaderProgram*, Uniform*)>;

class ProgramState : public Ref {
 public:
  // Autoreleased; nullptr for a null program or an unknown key.
  static ProgramState* Create(ShaderProgram* program);
  static ProgramState* CreateWithProgramKey(const std::string& key);

  ShaderProgram* GetProgram() const { return program_.Get(); }

  void SetUniformFloat(const std::string& name, float value);
  void SetUniformVec2(const std::string& name, const std::array<float, 2>& value);
  void SetUniformVec3(const std::string& name, const std::array<float, 3>& value);
  void SetUniformVec4(const std::string& name, const std::array<float, 4>& value);
  void SetUniformInt(const std::string& name, int value);
  // Column-major, as the shader reads it.
  void SetUniformMat3(const std::string& name, const std::array<float, 9>& value);
  void SetUniformMat4(const std::string& name, const std::array<float, 16>& value);
  // Replaces any value or callback under `name`.
  void SetUniformCallback(const std::string& name, UniformCallback callback);

  // Names in the order they were first set.
  std::vector<std::string> GetUniformNames() const;
  // What would be uploaded for `name` now: a stored value, or what the
  // callback uploads (run with uploads captured, nothing reaches the device).
  std::optional<std::vector<float>> GetUniformValue(const std::string& name) const;
  bool HasCallback(const std::string& name) const;

  // Uploads every value and runs every callback; the program must be in use.
  void Apply() const;

 public:
  ProgramState() = default;

 private:
  struct Entry {
    std::string name;
    UniformType type = UniformType::kFloat;
    std::vector<float> floats;
    int int_value = 0;
    UniformCallback callback;
  };
  Entry& EntryFor(const std::string& name);
  void Upload(const Entry& entry) const;

  RefPtr<ShaderProgram> program_;
  std::vector<Entry> entries_;
};

}  // namespace zk
