/*
 * Starts the game: it opens the view, sets the asset search paths, registers the scene builders of
 * both activities and runs the splash scene. The context attributes must be set before launch,
 * because the view factory receives them. Going to the background and back only stops and restarts
 * the director's animation.
 */
#include "Classes/AppDelegate.h"

#include <atomic>

#include "Classes/ActivityRoutes.h"
#include "Classes/CrashlyticsSdk.h"
#include "Classes/DressupView.h"
#include "Classes/MakeUpView.h"
#include "Classes/NativeInterface.h"
#include "Classes/PluginServices.h"
#include "Classes/testSplash.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"

namespace {
std::atomic<int> g_live{0};
}

AppDelegate::AppDelegate() {
  ++g_live;
}

AppDelegate::~AppDelegate() {
  --g_live;
}

int AppDelegate::LiveCount() {
  return g_live.load();
}

void AppDelegate::InitContextAttributes() {
  zk::ContextAttributes attrs;
  attrs.red = 8;
  attrs.green = 8;
  attrs.blue = 8;
  attrs.alpha = 8;
  attrs.depth = 24;
  attrs.stencil = 8;
  attrs.multisampling = 0;
  SetContextAttributes(attrs);
}

std::vector<std::string> AppDelegate::SearchPathsFor(const std::string& cache_path,
                                                     const std::string& writable_path) {
  std::vector<std::string> paths;
  if (!cache_path.empty()) {
    paths.push_back(cache_path);
    paths.push_back(cache_path + "/Resources/");
  }
  // No slash is added here, so the writable path must end in one: "/w/" gives "/w/Resources/",
  // while a cache path "/c" gives "/c" and "/c/Resources/".
  paths.push_back(writable_path + "Resources/");
  return paths;
}

bool AppDelegate::ApplicationDidFinishLaunching() {
  CrashlyticsSdk::getInstance();
  PluginServices::Start();

  zk::Director& director = zk::Director::Get();
  // A view that already exists is kept; with no factory installed, launching goes on without one.
  if (!director.GetView()) {
    if (const zk::ViewFactory& factory = zk::GetViewFactory()) {
      director.SetView(factory(kViewTitle, GetContextAttributes()));
    }
  }

  const std::string cache_path = NativeInterface::getCashPath();
  if (cache_path.empty()) zk::LogError("AppDelegate: the host gave no cache path");
  zk::FileUtils& files = zk::FileUtils::Get();
  files.SetSearchPaths(SearchPathsFor(cache_path, files.GetWritablePath()));

  // The loading screen finds the activities through its route table.
  ActivityRoutes::Register(ActivityRoutes::kDressup, &DressupView::createScene);
  ActivityRoutes::Register(ActivityRoutes::kMakeup, &MakeUpView::createScene);

  zk::Scene* scene = testSplash::createScene();
  director.SetDisplayStats(false);
  director.SetAnimationInterval(static_cast<double>(kFrameInterval));
  if (scene) director.RunWithScene(scene);
  // Launching reports success even when no splash scene could be created.
  return true;
}

void AppDelegate::ApplicationDidEnterBackground() {
  zk::Director::Get().StopAnimation();
}

void AppDelegate::ApplicationWillEnterForeground() {
  zk::Director::Get().StartAnimation();
}
