// Fixture of the action tests: a running scene stepped at 60 fps through the
// real director, and the assertion log captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace zk::testing {

constexpr float kFrame = 1.0f / 60;

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::Reset();
    previous_sink_ = SetLogSink(
        [this](LogLevel, std::string_view, std::string_view line) { log_.emplace_back(line); });
    scene_ = Scene::Create();
    Director::Get().RunWithScene(scene_);
    Frames(1);
  }
  void TearDown() override {
    Director::Reset();
    SetLogSink(previous_sink_);
  }

  // A node on the running scene.
  Node* AddNode() {
    Node* node = Node::Create();
    scene_->AddChild(node);
    return node;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Director::Get().MainLoop(kFrame);
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : log_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  Scene* scene_ = nullptr;
  std::vector<std::string> log_;

 private:
  LogSink previous_sink_;
};

}  // namespace zk::testing
