#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "engine/ads/AdNetwork.h"
#include "engine/core/FrameEndQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/services/ApplicationInfo.h"
#include "engine/services/Clock.h"
#include "engine/services/Haptics.h"
#include "engine/services/Http.h"
#include "engine/services/Localization.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/services/UrlOpener.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class KeyValueStore;

// The running application: its services and the frame loop. The desktop loop, the headless
// driver and tests all call Step; nothing else advances the game.
//
// Each frame: time advances, pending scene loads happen, components start and update, tweens
// and delayed calls run, late updates run, destroyed objects go, the frame-end work runs,
// changed progress is flushed, then the frame is drawn by whatever render hook the front end set.
class App {
 public:
  // An app with an in-memory store, the system clock, an unseeded random source, no network,
  // recording URL and haptics services and an ad network that never answers; the front end replaces
  // what it has real ones for.
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Time& time() { return time_; }
  TweenManager& tweens() { return *tweens_; }
  SceneManager& scenes() { return *scenes_; }
  KeyValueStore& store() { return *store_; }
  Clock& clock() { return *clock_; }
  Random& random() { return random_; }
  Resources& resources() { return resources_; }
  Localization& localization() { return localization_; }
  ApplicationInfo& info() { return info_; }
  UrlOpener& urlOpener() { return *urlOpener_; }
  Http& http() { return *http_; }
  Haptics& haptics() { return *haptics_; }
  // Where analytics events go; written out after each frame's logic.
  AnalyticsSink& analytics() { return *analytics_; }
  // Polled at the start of every frame, before input and updates, so its callbacks reach the
  // scene in a frame after the call that caused them.
  AdNetwork& adNetwork() { return *adNetwork_; }
  // Work asked for during a frame and done once at its end, before the commit (and before any
  // commit made in the middle of a frame).
  FrameEndQueue& frameEnd() { return frameEnd_; }
  // Outlives scenes: holds the configuration and other project-wide bindings.
  Container& projectContainer() { return projectContainer_; }

  void SetStore(std::unique_ptr<KeyValueStore> store);
  void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
  void SetUrlOpener(std::unique_ptr<UrlOpener> opener) { urlOpener_ = std::move(opener); }
  void SetHttp(std::unique_ptr<Http> http) { http_ = std::move(http); }
  void SetHaptics(std::unique_ptr<Haptics> haptics) { haptics_ = std::move(haptics); }
  void SetAnalytics(std::unique_ptr<AnalyticsSink> sink) { analytics_ = std::move(sink); }
  void SetAdNetwork(std::unique_ptr<AdNetwork> network) { adNetwork_ = std::move(network); }
  // Called at the end of every frame to draw it (none when headless and not asked for a frame).
  void SetRenderHook(std::function<void()> hook) { render_ = std::move(hook); }
  // Called at the start of every frame, before updates, to hand input to the scene.
  void SetInputHook(std::function<void()> hook) { input_ = std::move(hook); }

  // Runs one frame of realSeconds.
  void Step(float realSeconds);

  // Application notifications from the front end. Losing focus, pausing and quitting flush the
  // store.
  void SetFocus(bool hasFocus);
  void SetPause(bool paused);
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  // A component that moves something by the frame's time (a glide, a filling bar) asks for a
  // frame within this many real seconds (0: the next frame at the frame rate); without it, a
  // front end that draws only changed frames may sleep until the next tween step or timer.
  // The soonest request of a frame counts; cleared as each frame begins.
  void RequestFrame(double withinSeconds = 0.0) {
    requestedWait_ = std::min(requestedWait_, std::max(0.0, withinSeconds));
  }
  double requestedWait() const { return requestedWait_; }
  bool hasFocus() const { return hasFocus_; }
  bool paused() const { return paused_; }

  // Writes changed progress now; false when the store could not write.
  bool FlushStore();
  // The end of a frame's commit: changed progress is written, except that changes of the
  // store's deferrable keys alone (balances paid every few frames) wait until this long after
  // the last commit, so steady income does not sync the disk many times a second. A crash then
  // loses at most this much income and never anything else. Such a commit of income alone does
  // not wait for the disk either (KeyValueStore::Flush): a killed game keeps it; a power cut may
  // lose the income since the last commit of an event, never the event.
  static constexpr double kDeferredCommitSeconds = 1.0;
  void CommitAtFrameEnd();

 private:
  Time time_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<Clock> clock_;
  Random random_;
  Resources resources_;
  Localization localization_;
  ApplicationInfo info_;
  std::unique_ptr<UrlOpener> urlOpener_;
  std::unique_ptr<Http> http_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<AnalyticsSink> analytics_;
  std::unique_ptr<AdNetwork> adNetwork_;
  Container projectContainer_;
  FrameEndQueue frameEnd_;
  std::unique_ptr<SceneManager> scenes_;
  std::function<void()> render_;
  std::function<void()> input_;
  double lastCommit_ = -kDeferredCommitSeconds;  // real time of the last write
  bool quitRequested_ = false;
  double requestedWait_ = std::numeric_limits<double>::infinity();
  bool hasFocus_ = true;
  bool paused_ = false;
};

}  // namespace engine
