// The scene walks only components with per-frame work each frame, and objects cache whether
// they are active in the hierarchy. These tests hold both to what a full walk of every
// component and a walk up the parents would give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

using engine::App;
using engine::Component;
using engine::GameObject;
using engine::Scene;

using Log = std::vector<std::string>;

// Updates and late-updates, writing its tag; an optional action runs inside its Update.
class Ticker : public Component {
 public:
  Ticker(Log& log, std::string tag) : log_(&log), tag_(std::move(tag)) {}
  std::function<void()> duringUpdate{};
  void Start() override { log_->push_back(tag_ + ":start"); }
  void Update() override {
    log_->push_back(tag_ + ":update");
    if (duringUpdate) {
      duringUpdate();
    }
  }
  void LateUpdate() override { log_->push_back(tag_ + ":late"); }

 private:
  Log* log_;
  std::string tag_;
};

// A type whose Update comes from its base: still called.
class DerivedTicker : public Ticker {
 public:
  using Ticker::Ticker;
};

// Has lifecycle hooks but no per-frame work.
class Quiet : public Component {
 public:
  explicit Quiet(Log& log) : log_(&log) {}
  void Start() override { log_->push_back("quiet:start"); }

 private:
  Log* log_;
};

// Its Update is private: it must still be called through the base.
class HiddenUpdate : public Component {
 public:
  explicit HiddenUpdate(Log& log) : log_(&log) {}

 private:
  void Update() override { log_->push_back("hidden:update"); }
  Log* log_;
};

static_assert(!engine::detail::OverridesUpdate<Quiet>::value);
static_assert(!engine::detail::OverridesLateUpdate<Quiet>::value);
static_assert(engine::detail::OverridesUpdate<Ticker>::value);
static_assert(engine::detail::OverridesUpdate<DerivedTicker>::value);
static_assert(engine::detail::OverridesLateUpdate<DerivedTicker>::value);
static_assert(engine::detail::OverridesUpdate<HiddenUpdate>::value);
static_assert(!engine::detail::OverridesLateUpdate<HiddenUpdate>::value);

struct FrameLists : ::testing::Test {
  Log log;
  App app;
  Scene scene{app, 1, "test"};

  void Frame() {
    scene.RunStarts();
    scene.Update();
    scene.LateUpdate();
    scene.FlushDestroyed();
  }
  Log FrameLog() {
    log.clear();
    Frame();
    return log;
  }
  Ticker& AddTicker(const std::string& tag, GameObject* parent = nullptr) {
    return scene.CreateObject(tag, parent).AddComponent<Ticker>(log, tag);
  }
};

TEST_F(FrameLists, UpdatesRunInJoinOrderWhateverTheTypeAndOnlyWithPerFrameWork) {
  AddTicker("a");
  scene.CreateObject("q").AddComponent<Quiet>(log);
  scene.CreateObject("d").AddComponent<DerivedTicker>(log, "d");
  scene.CreateObject("h").AddComponent<HiddenUpdate>(log);
  AddTicker("b");
  scene.Start();
  EXPECT_EQ(FrameLog(), (Log{"a:start", "quiet:start", "d:start", "b:start", "a:update", "d:update",
                             "hidden:update", "b:update", "a:late", "d:late", "b:late"}));
  EXPECT_EQ(FrameLog(), (Log{"a:update", "d:update", "hidden:update", "b:update", "a:late",
                             "d:late", "b:late"}));
}

TEST_F(FrameLists, ChangesMadeDuringTheWalkTakeEffectAsAFullWalkWould) {
  Ticker& a = AddTicker("a");
  Ticker& b = AddTicker("b");
  Ticker& c = AddTicker("c");
  Ticker& d = AddTicker("d");
  scene.Start();
  Frame();

  // Disabled, deactivated and destroyed later in the same walk: none of them updates; what
  // joins during the walk waits for the next frame, then starts before its first update.
  a.duringUpdate = [&] {
    b.SetEnabled(false);
    c.gameObject().SetActive(false);
    scene.Destroy(d);
    AddTicker("e");
  };
  EXPECT_EQ(FrameLog(), (Log{"a:update", "a:late"}));
  a.duringUpdate = nullptr;
  EXPECT_EQ(FrameLog(), (Log{"e:start", "a:update", "e:update", "a:late", "e:late"}));

  // Enabled again later in the walk: updates in the same frame, in its place.
  a.duringUpdate = [&] {
    b.SetEnabled(true);
    c.gameObject().SetActive(true);
  };
  EXPECT_EQ(FrameLog(), (Log{"a:update", "b:update", "c:update", "e:update", "a:late", "b:late",
                             "c:late", "e:late"}));
  a.duringUpdate = nullptr;

  // Re-enabled after a disable, it is listed once: one update a frame.
  b.SetEnabled(false);
  b.SetEnabled(true);
  EXPECT_EQ(FrameLog(), (Log{"a:update", "b:update", "c:update", "e:update", "a:late", "b:late",
                             "c:late", "e:late"}));
}

TEST_F(FrameLists, DestroyedComponentsLeaveEveryListAndTheRestKeepsItsOrder) {
  Ticker& a = AddTicker("a");
  GameObject& parent = scene.CreateObject("p");
  parent.AddComponent<Ticker>(log, "p");
  AddTicker("child", &parent);
  AddTicker("z");
  scene.Start();
  Frame();
  scene.Destroy(parent);  // its child goes with it
  scene.Destroy(a);
  EXPECT_EQ(FrameLog(), (Log{"z:update", "z:late"}));
  EXPECT_EQ(FrameLog(), (Log{"z:update", "z:late"}));
  EXPECT_EQ(scene.components().size(), 1u);
}

TEST_F(FrameLists, AComponentDestroyedInTheFrameItStartedIsGoneFromEveryList) {
  scene.Start();
  Ticker& a = AddTicker("a");
  a.duringUpdate = [&] { scene.Destroy(a); };
  EXPECT_EQ(FrameLog(), (Log{"a:start", "a:update"}));
  AddTicker("b");  // a later start walk must not meet the destroyed one
  EXPECT_EQ(FrameLog(), (Log{"b:start", "b:update", "b:late"}));
}

TEST_F(FrameLists, ComponentsStartWhenTheyFirstBecomeActiveAndEnabled) {
  Ticker& a = AddTicker("a");
  a.SetEnabled(false);
  GameObject& hidden = scene.CreateObject("hidden");
  hidden.SetActive(false);
  AddTicker("h", &hidden);
  scene.Start();
  EXPECT_EQ(FrameLog(), Log{});
  EXPECT_EQ(FrameLog(), Log{});
  a.SetEnabled(true);
  EXPECT_EQ(FrameLog(), (Log{"a:start", "a:update", "a:late"}));
  hidden.SetActive(true);
  EXPECT_EQ(FrameLog(), (Log{"h:start", "a:update", "h:update", "a:late", "h:late"}));
}

TEST_F(FrameLists, AStartThatEnablesAnotherComponentStartsItInTheSamePass) {
  Ticker& later = AddTicker("later");
  later.SetEnabled(false);
  struct Enabler : Component {
    Component* other = nullptr;
    void Start() override { other->SetEnabled(true); }
  };
  scene.CreateObject("e").AddComponent<Enabler>().other = &later;
  scene.Start();
  EXPECT_EQ(FrameLog(), (Log{"later:start", "later:update", "later:late"}));
}

// Every object's cached flag against the walk up its parents.
void ExpectCacheMatchesParents(const GameObject& o) {
  bool walked = true;
  for (const GameObject* p = &o; p; p = p->parent()) {
    walked = walked && p->activeSelf();
  }
  EXPECT_EQ(o.activeInHierarchy(), walked) << o.name();
  for (const auto& child : o.children()) {
    ExpectCacheMatchesParents(*child);
  }
}

TEST_F(FrameLists, ActiveInHierarchyFollowsTogglesAndReparenting) {
  GameObject& a = scene.CreateObject("a");
  GameObject& b = scene.CreateObject("b", &a);
  GameObject& c = scene.CreateObject("c", &b);
  GameObject& d = scene.CreateObject("d", &c);
  GameObject& other = scene.CreateObject("other");
  GameObject& leaf = scene.CreateObject("leaf", &other);
  scene.Start();
  std::vector<GameObject*> all{&a, &b, &c, &d, &other, &leaf};
  auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    for (const auto& root : scene.roots()) {
      ExpectCacheMatchesParents(*root);
    }
  };
  check("built");
  b.SetActive(false);
  check("middle off");
  EXPECT_FALSE(d.activeInHierarchy());
  c.SetActive(false);
  b.SetActive(true);
  check("middle on, lower off");
  EXPECT_FALSE(d.activeInHierarchy());
  c.SetActive(true);
  check("all on");
  EXPECT_TRUE(d.activeInHierarchy());

  other.SetActive(false);
  c.SetParent(&leaf);  // under an inactive branch
  check("moved under an inactive branch");
  EXPECT_FALSE(d.activeInHierarchy());
  other.SetActive(true);
  check("branch on");
  EXPECT_TRUE(d.activeInHierarchy());
  leaf.SetActive(false);
  c.SetParent(nullptr);  // to the root: active again
  check("moved to the root");
  EXPECT_TRUE(d.activeInHierarchy());
  c.SetParent(&b);

  // A detached tree keeps its own flags and takes its new parent's when added.
  auto detached = std::make_unique<GameObject>("detached");
  GameObject& inner = detached->CreateChild("inner");
  inner.SetActive(false);
  GameObject& innerChild = inner.CreateChild("innerChild");
  EXPECT_FALSE(innerChild.activeInHierarchy());
  inner.SetActive(true);
  b.SetActive(false);
  b.AddChild(std::move(detached));
  check("detached tree added under an inactive parent");
  EXPECT_FALSE(innerChild.activeInHierarchy());
  b.SetActive(true);
  check("parent on");
  EXPECT_TRUE(innerChild.activeInHierarchy());

  // Many toggles in a row, every object in turn.
  for (int round = 0; round < 3; ++round) {
    for (GameObject* o : all) {
      o->SetActive(!o->activeSelf());
      check("toggle");
    }
  }
}

TEST_F(FrameLists, WatchersHearOwnActiveFlagChangesOnlyWhileTheyLive) {
  struct Watcher : engine::ActiveSelfWatcher {
    std::vector<std::pair<bool, int>> heard;
    void OnActiveSelfChanged(GameObject&, bool active, int tag) override {
      heard.emplace_back(active, tag);
    }
  };
  GameObject& parent = scene.CreateObject("parent");
  GameObject& o = scene.CreateObject("o", &parent);
  scene.Start();
  Watcher watcher;
  auto lifetime = std::make_shared<int>(0);
  o.WatchActiveSelf(&watcher, lifetime, 7);
  o.SetActive(false);
  o.SetActive(false);       // no change
  parent.SetActive(false);  // an ancestor: not this object's flag
  o.SetActive(true);
  EXPECT_EQ(watcher.heard, (std::vector<std::pair<bool, int>>{{false, 7}, {true, 7}}));
  lifetime.reset();
  o.SetActive(false);
  EXPECT_EQ(watcher.heard.size(), 2u);
}

}  // namespace
