/*
 * Runs the frame loop over the services and decides when progress reaches the store. Step ends
 * each frame's logic with a commit, which may put off income; focus loss, pause and quit tell the
 * active scene first and then flush without that delay.
 */
#include "engine/core/App.h"

#include "engine/store/KeyValueStore.h"

namespace engine {

App::App()
    : tweens_(std::make_unique<TweenManager>()),
      store_(KeyValueStore::InMemory()),
      clock_(std::make_unique<SystemClock>()),
      urlOpener_(std::make_unique<RecordingUrlOpener>()),
      http_(std::make_unique<OfflineHttp>()),
      haptics_(std::make_unique<RecordingHaptics>()),
      analytics_(std::make_unique<MemoryAnalyticsSink>()),
      adNetwork_(std::make_unique<SilentAdNetwork>()),
      scenes_(std::make_unique<SceneManager>(*this)) {}

App::~App() {
  // Scenes hold pointers into the services; they go first.
  scenes_->UnloadAll();
  tweens_->KillAll();
}

void App::SetStore(std::unique_ptr<KeyValueStore> store) {
  store_ = std::move(store);
}

void App::Step(float realSeconds) {
  time_.Advance(realSeconds);
  // Reset before any component runs, so requests made in this frame are still there to read after
  // Step returns.
  requestedWait_ = std::numeric_limits<double>::infinity();
  scenes_->Update();
  http_->Poll();
  adNetwork_->Poll(time_.unscaledDeltaTime);
  // Read after the scene manager's update and kept for the rest of the frame, so starts, updates
  // and destruction all act on the same scene.
  Scene* scene = scenes_->active();
  if (input_) {
    input_();
  }
  if (scene) {
    scene->RunStarts();
    scene->Update();
  }
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
  if (scene) {
    scene->LateUpdate();
    scene->FlushDestroyed();
  }
  CommitAtFrameEnd();
  analytics_->Flush();
  if (render_) {
    render_();
  }
}

bool App::FlushStore() {
  // Runs before the dirty test because queued work may itself change the store.
  frameEnd_.Run();
  if (!store_->IsDirty()) {
    return true;
  }
  lastCommit_ = time_.unscaledTime;
  return store_->Flush();
}

void App::CommitAtFrameEnd() {
  frameEnd_.Run();
  if (!store_->IsDirty()) {
    return;
  }
  if (store_->OnlyDeferrableDirty()) {
    // After a commit at 10.0 s, income changed at 10.4 waits, and the first frame at 11.0 or later
    // writes it. The initial value of minus one second lets the very first commit through.
    if (time_.unscaledTime - lastCommit_ < kDeferredCommitSeconds) {
      return;
    }
    // Income alone: it must survive the game being killed, and may wait for the disk's sync
    // until the next commit of an event (a power cut loses at most that income).
    lastCommit_ = time_.unscaledTime;
    store_->Flush(true);
    return;
  }
  FlushStore();
}

void App::SetFocus(bool hasFocus) {
  hasFocus_ = hasFocus;
  if (Scene* scene = scenes_->active()) {
    scene->SendFocus(hasFocus);
  }
  if (!hasFocus) {
    FlushStore();
    analytics_->Flush();
  }
}

void App::SetPause(bool paused) {
  paused_ = paused;
  if (Scene* scene = scenes_->active()) {
    scene->SendPause(paused);
  }
  if (paused) {
    FlushStore();
    analytics_->Flush();
  }
}

void App::Quit() {
  if (quitRequested_) {
    return;
  }
  // Set before the scene is told, so a quit handler that calls Quit again returns at once.
  quitRequested_ = true;
  if (Scene* scene = scenes_->active()) {
    scene->SendQuit();
  }
  FlushStore();
  analytics_->Flush();
}

}  // namespace engine
