// The whole text of a file a script wrote (empty when there is none), for the
// suites that run the project's scripts.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zk::script_testing {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace zk::script_testing
