/*
 * Switches scenes in two steps: a request only records a build index, and a later Update builds
 * that scene and puts it in place of the active one. A plain load does both in one Update, an
 * asynchronous one builds first and activates on the next. A newer request replaces the older, and
 * -1 means none is waiting.
 */
#include "engine/core/SceneManager.h"

#include <cassert>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"

namespace engine {

SceneManager::~SceneManager() {
  UnloadAll();
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  builders_[buildIndex] = {std::move(name), std::move(builder)};
}

void SceneManager::LoadScene(int buildIndex) {
  assert(IsRegistered(buildIndex));
  pendingIndex_ = buildIndex;
  pendingAsync_ = false;
  // The caller of a replaced asynchronous load keeps its handle, but isDone stays false on it.
  operation_.reset();
  building_.reset();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  assert(IsRegistered(buildIndex));
  pendingIndex_ = buildIndex;
  pendingAsync_ = true;
  building_.reset();
  operation_ = std::make_shared<AsyncOperation>();
  return operation_;
}

void SceneManager::LoadSceneNow(int buildIndex) {
  Activate(Build(buildIndex));
}

std::unique_ptr<Scene> SceneManager::Build(int buildIndex) {
  auto& [name, builder] = builders_.at(buildIndex);
  auto scene = std::make_unique<Scene>(*app_, buildIndex, name);
  scene->container().SetParent(&app_->projectContainer());
  builder(*scene);
  return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  // The old scene goes first: nothing but the configuration and the store outlives a scene,
  // tweens and delayed calls included.
  active_.reset();
  app_->tweens().KillAll();
  active_ = std::move(scene);
  // Eager bindings are made before Start, so they exist before the first injection or Awake.
  active_->container().ResolveEager();
  active_->Start();
}

void SceneManager::Update() {
  if (pendingIndex_ < 0) {
    return;
  }
  if (!pendingAsync_) {
    const int index = pendingIndex_;
    pendingIndex_ = -1;
    Activate(Build(index));
    return;
  }
  if (!building_) {
    building_ = Build(pendingIndex_);
    operation_->progress = 0.9f;
    return;
  }
  // Cleared, and the operation moved to a local, before Activate: a load requested by an Awake
  // then stays pending for the next Update.
  pendingIndex_ = -1;
  std::shared_ptr<AsyncOperation> op = std::move(operation_);
  Activate(std::move(building_));
  op->progress = 1.0f;
  op->isDone = true;
}

void SceneManager::UnloadAll() {
  building_.reset();
  active_.reset();
  app_->tweens().KillAll();
  pendingIndex_ = -1;
}

}  // namespace engine
