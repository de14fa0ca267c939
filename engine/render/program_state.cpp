/*
 * Holds uniform values for one program, by name, and sends them on Apply. Each name has a single
 * entry, either a stored value or a callback, and setting one replaces the other. Entries keep the
 * order in which their names were first set, which is also the order of upload.
 */
#include "engine/render/program_state.h"

#include "engine/core/log.h"

namespace zk {

// A null program is refused here, which lets Upload and GetUniformValue use the program without
// testing it.
ProgramState* ProgramState::Create(ShaderProgram* program) {
  if (!program) {
    LogError("ProgramState: no program");
    return nullptr;
  }
  return CreateWith<ProgramState>([&](ProgramState* s) {
    s->program_ = program;
    return true;
  });
}

ProgramState* ProgramState::CreateWithProgramKey(const std::string& key) {
  ShaderProgram* program = ProgramCache::Get().GetProgram(key);
  if (!program) {
    LogError("ProgramState: no program under the key %s", key.c_str());
    return nullptr;
  }
  return Create(program);
}

// Finds or appends the entry for a name. Dropping the callback here is what lets a plain value
// take over from one, since Upload and GetUniformValue look at the callback first.
// SetUniformCallback puts its own in afterwards.
ProgramState::Entry& ProgramState::EntryFor(const std::string& name) {
  for (Entry& entry : entries_) {
    if (entry.name == name) {
      entry.callback = nullptr;
      return entry;
    }
  }
  entries_.push_back(Entry{name});
  return entries_.back();
}

namespace {
template <size_t N>
std::vector<float> ToVector(const std::array<float, N>& a) {
  return {a.begin(), a.end()};
}
}  // namespace

void ProgramState::SetUniformFloat(const std::string& name, float value) {
  Entry& e = EntryFor(name);
  e.type = UniformType::kFloat;
  e.floats = {value};
}

void ProgramState::SetUniformVec2(const std::string& name, const std::array<float, 2>& value) {
  Entry& e = EntryFor(name);
  e.type = UniformType::kVec2;
  e.floats = ToVector(value);
}

void ProgramState::SetUniformVec3(const std::string& name, const std::array<float, 3>& value) {
  Entry& e = EntryFor(name);
  e.type = UniformType::kVec3;
  e.floats = ToVector(value);
}

void ProgramState::SetUniformVec4(const std::string& name, const std::array<float, 4>& value) {
  Entry& e = EntryFor(name);
  e.type = UniformType::kVec4;
  e.floats = ToVector(value);
}

void ProgramState::SetUniformInt(const std::string& name, int value) {
  Entry& e = EntryFor(name);
  e.type = UniformType::kInt;
  e.int_value = value;
  // The float copy is what GetUniformValue returns; Upload sends int_value, because a float cannot
  // hold every int: 16777217 would become 16777216.
  e.floats = {static_cast<float>(value)};
}

void ProgramState::SetUniformMat3(const std::string& name, const std::array<float, 9>& value) {
  Entry& e = EntryFor(name);
  e.type = UniformType::kMat3;
  e.floats = ToVector(value);
}

void ProgramState::SetUniformMat4(const std::string& name, const std::array<float, 16>& value) {
  Entry& e = EntryFor(name);
  e.type = UniformType::kMat4;
  e.floats = ToVector(value);
}

void ProgramState::SetUniformCallback(const std::string& name, UniformCallback callback) {
  Entry& e = EntryFor(name);
  // The type keeps its earlier value, which does not matter while a callback is set.
  e.floats.clear();
  e.callback = std::move(callback);
}

std::vector<std::string> ProgramState::GetUniformNames() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) names.push_back(e.name);
  return names;
}

// False both for a name holding a plain value and for one never set.
bool ProgramState::HasCallback(const std::string& name) const {
  for (const Entry& e : entries_) {
    if (e.name == name) return static_cast<bool>(e.callback);
  }
  return false;
}

// A stored value is returned as floats, nine of them for a 3 by 3 matrix. A callback has no stored
// value, so it is run with capture on and what it sets is returned. An unknown name gives nullopt.
std::optional<std::vector<float>> ProgramState::GetUniformValue(const std::string& name) const {
  for (const Entry& e : entries_) {
    if (e.name != name) continue;
    if (!e.callback) return e.floats;
    ShaderProgram* program = program_.Get();
    std::vector<float> captured;
    program->SetCapture(&captured);
    e.callback(program, program->GetUniform(name));
    // Capture must end before this function does, as the program was given a pointer to a local
    // vector.
    program->SetCapture(nullptr);
    return captured;
  }
  return std::nullopt;
}

void ProgramState::Upload(const Entry& e) const {
  ShaderProgram* program = program_.Get();
  Uniform* uniform = program->GetUniform(e.name);
  if (e.callback) {
    e.callback(program, uniform);
    return;
  }
  // The component count comes from the type, so each setter has to store type and floats together:
  // kVec3 reads three floats.
  switch (e.type) {
    case UniformType::kFloat:
      program->SetUniformFloats(uniform, 1, e.floats.data());
      break;
    case UniformType::kVec2:
      program->SetUniformFloats(uniform, 2, e.floats.data());
      break;
    case UniformType::kVec3:
      program->SetUniformFloats(uniform, 3, e.floats.data());
      break;
    case UniformType::kVec4:
      program->SetUniformFloats(uniform, 4, e.floats.data());
      break;
    case UniformType::kInt:
      program->SetUniformInt(uniform, e.int_value);
      break;
    case UniformType::kMat3:
      program->SetUniformMatrix3(uniform, e.floats.data());
      break;
    case UniformType::kMat4:
      program->SetUniformMatrix4(uniform, e.floats.data());
      break;
  }
}

void ProgramState::Apply() const {
  for (const Entry& e : entries_) Upload(e);
}

}  // namespace zk
