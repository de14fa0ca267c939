// Small helpers shared by the core tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"

namespace zk::testing {

// Resets the director around each test so that no state leaks between them.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::Reset(); }
  void TearDown() override { Director::Reset(); }

  // A running scene, as the director has it after one frame.
  Scene* RunScene() {
    Scene* scene = Scene::Create();
    Director::Get().RunWithScene(scene);
    Director::Get().MainLoop(1.0f / 60);
    return scene;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Director::Get().MainLoop(1.0f / 60);
  }
};

// Records the order in which nodes draw.
class DrawProbe : public Node {
 public:
  static DrawProbe* Create(std::string name, std::vector<std::string>* log) {
    return CreateWith<DrawProbe>([&](DrawProbe* p) {
      p->name_ = std::move(name);
      p->log_ = log;
      return true;
    });
  }
  void Draw(Renderer&, const Affine&) override { log_->push_back(name_); }

 private:
  std::string name_;
  std::vector<std::string>* log_ = nullptr;
};

// Moves its target's x from 0 to 100 over its duration.
class SlideX : public ActionInterval {
 public:
  static SlideX* Create(float duration) {
    return CreateWith<SlideX>([&](SlideX* a) { return a->InitWithDuration(duration); });
  }
  Action* Clone() const override { return Create(duration_); }
  void Update(float t) override { target_->SetPositionX(100 * t); }
};

}  // namespace zk::testing
