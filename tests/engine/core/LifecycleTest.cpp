/*
 * Checks when a scene sends its components their hooks, and how objects in it are found, copied,
 * destroyed and placed relative to a parent. Journal components append tagged entries to one log
 * held by the fixture; a test drives the scene by hand, then mostly compares the whole log, so an
 * extra, missing or reordered hook fails it. Scene::Start injects, wakes and enables, while a
 * component's own Start waits for RunStarts in the first frame. The last test uses a second
 * component type to check the sorting of those starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

using engine::App;
using engine::GameObject;
using engine::Scene;

// Writes every hook it receives into a shared journal.
class Journal : public engine::Component {
 public:
  Journal(std::vector<std::string>& log, std::string tag) : log_(&log), tag_(std::move(tag)) {}
  void Inject(engine::Container&) override { Note("inject"); }
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  // The flag becomes one of two words, so a single entry shows both that the hook ran and what it
  // was given.
  void OnApplicationFocus(bool f) override { Note(f ? "focus" : "blur"); }

 private:
  // Puts the tag in front, so tag "a" and "awake" give "a:awake" and entries of several components
  // stay apart in one log.
  void Note(const char* what) { log_->push_back(tag_ + ":" + what); }
  std::vector<std::string>* log_;
  std::string tag_;
};

// Members are destroyed in reverse order, so the scene goes first, while the app it was built on
// and the log still exist.
struct SceneFixture : ::testing::Test {
  std::vector<std::string> log;  // outlives the scene, whose teardown still writes into it
  App app;
  Scene scene{app, 1, "test"};

  // Plays one frame in the order the tests count on: owed starts, both update passes, then
  // destruction. Tests that need a single phase, such as FlushDestroyed, call it on the scene
  // directly.
  void Frame() {
    scene.RunStarts();
    scene.Update();
    scene.LateUpdate();
    scene.FlushDestroyed();
  }
};

TEST_F(SceneFixture, NothingRunsWhileTheSceneIsBeingBuilt) {
  scene.CreateObject("a").AddComponent<Journal>(log, "a");
  EXPECT_TRUE(log.empty());
  scene.Start();
  // Three hooks come from Scene::Start; "a:start" is absent because no frame has run yet.
  EXPECT_EQ(log, (std::vector<std::string>{"a:inject", "a:awake", "a:enable"}));
}

TEST_F(SceneFixture, EveryComponentIsInjectedBeforeAnyAwake) {
  GameObject& root = scene.CreateObject("root");
  root.AddComponent<Journal>(log, "a");
  root.CreateChild("child").AddComponent<Journal>(log, "b");
  scene.Start();
  // Two components times inject, awake and enable make six entries. ASSERT stops here on a short
  // log, so the indexing below stays in range.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0], "a:inject");
  EXPECT_EQ(log[1], "b:inject");
  // Both injections precede this entry, which shows that injection passes over the whole tree,
  // children included, before the first Awake.
  EXPECT_EQ(log[2], "a:awake");
}

TEST_F(SceneFixture, StartIsDeferredToTheFirstFrameAndRunsBeforeUpdate) {
  scene.CreateObject("a").AddComponent<Journal>(log, "a");
  scene.Start();
  log.clear();
  Frame();
  // The second frame adds an update but no second start.
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:update", "a:update"}));
}

TEST_F(SceneFixture, InactiveObjectWakesOnlyWhenActivated) {
  GameObject& o = scene.CreateObject("a");
  o.AddComponent<Journal>(log, "a");
  // The scene has not started, so switching the object off sends nothing by itself.
  o.SetActive(false);
  scene.Start();
  EXPECT_EQ(log, (std::vector<std::string>{"a:inject"}));  // injected, not awake
  // A frame run while the object is inactive must leave no entry.
  Frame();
  o.SetActive(true);
  Frame();
  o.SetActive(false);
  Frame();
  // The single "a:update" belongs to the middle frame, the only one of the three in which the
  // object was active.
  EXPECT_EQ(log, (std::vector<std::string>{"a:inject", "a:awake", "a:enable", "a:start", "a:update",
                                           "a:disable"}));
}

TEST_F(SceneFixture, DisablingAParentDisablesTheSubtreeOnce) {
  GameObject& parent = scene.CreateObject("p");
  GameObject& child = parent.CreateChild("c");
  child.AddComponent<Journal>(log, "c");
  // The child is off on its own account when the scene starts, so it wakes only at the
  // SetActive(true) below; those entries are cleared before the part under test.
  child.SetActive(false);
  scene.Start();
  child.SetActive(true);
  log.clear();
  parent.SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"c:disable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  child.SetActive(false);  // already inactive in the hierarchy: nothing to send
  // The child's own flag is off by now, so turning the parent back on must not enable it again.
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:disable"}));
}

TEST_F(SceneFixture, ComponentEnableFlagSendsEnableAndDisable) {
  auto& j = scene.CreateObject("a").AddComponent<Journal>(log, "a");
  scene.Start();
  log.clear();
  j.SetEnabled(false);
  Frame();  // a disabled component neither starts nor updates
  j.SetEnabled(true);
  // No frame follows the second switch, so the start still owed to the component does not appear
  // here.
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:enable"}));
}

TEST_F(SceneFixture, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject& o = scene.CreateObject("a");
  o.AddComponent<Journal>(log, "a");
  scene.Start();
  Frame();
  // Watches the object without keeping it alive. After the flush the reference o dangles, so only
  // this pointer can tell whether the object is gone.
  std::weak_ptr<void> life = o.lifetime();
  log.clear();
  scene.Destroy(o);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(life.expired());
  EXPECT_EQ(scene.FindObjectOfType<Journal>(), nullptr);  // already gone for searches
  // Sends disable before destroy, then frees the object and drops it from the scene's roots.
  scene.FlushDestroyed();
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy"}));
  EXPECT_TRUE(life.expired());
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(SceneFixture, ObjectsAddedToAStartedSceneAreLiveAtOnce) {
  scene.Start();
  scene.CreateObject("late").AddComponent<Journal>(log, "late");
  // No frame and no second Start is needed: the three hooks ran inside AddComponent because the
  // scene was already started.
  EXPECT_EQ(log, (std::vector<std::string>{"late:inject", "late:awake", "late:enable"}));
}

TEST_F(SceneFixture, InstantiateBuildsAFreshCopyOfATemplate) {
  scene.Start();
  int built = 0;
  // A prefab is a callable that builds a new object. The counter is captured by reference, so the
  // first copy is tagged "copy1" and the second "copy2".
  engine::Prefab prefab = [&] {
    ++built;
    auto o = std::make_unique<GameObject>("copy");
    o->AddComponent<Journal>(log, "copy" + std::to_string(built));
    return o;
  };
  GameObject& parent = scene.CreateObject("parent");
  GameObject& a = scene.Instantiate(prefab, &parent);
  GameObject& b = scene.Instantiate(prefab, &parent);
  EXPECT_NE(&a, &b);
  EXPECT_EQ(parent.children().size(), 2u);
  // The first copy's first hook and the second copy's last one frame the log, so both copies went
  // live during their Instantiate calls.
  EXPECT_EQ(log.front(), "copy1:inject");
  EXPECT_EQ(log.back(), "copy2:enable");
}

TEST_F(SceneFixture, ApplicationNotificationsReachAwakeComponentsOnly) {
  scene.CreateObject("a").AddComponent<Journal>(log, "a");
  GameObject& sleeping = scene.CreateObject("b");
  sleeping.AddComponent<Journal>(log, "b");
  sleeping.SetActive(false);
  scene.Start();
  // Drops the hooks from Start, among them the injection of "b", which being inactive never woke.
  log.clear();
  scene.SendFocus(false);
  EXPECT_EQ(log, (std::vector<std::string>{"a:blur"}));
}

TEST_F(SceneFixture, FindByNameAndPathSkipsInactiveObjects) {
  GameObject& canvas = scene.CreateObject("Canvas");
  GameObject& panel = canvas.CreateChild("Panel");
  panel.CreateChild("Button");
  scene.CreateObject("Other").CreateChild("Button");
  scene.Start();
  bool ambiguous = false;
  EXPECT_NE(scene.Find("Canvas/Panel/Button"), nullptr);
  // The bare name fits a button under Canvas/Panel and one under Other. A result is still
  // returned, and the flag reports that it was not the only one.
  EXPECT_NE(scene.Find("Button", &ambiguous), nullptr);
  EXPECT_TRUE(ambiguous);
  // Hides the Button below the panel as well, so the full path finds nothing and one Button is
  // left for the bare name.
  panel.SetActive(false);
  EXPECT_EQ(scene.Find("Canvas/Panel/Button"), nullptr);
  EXPECT_NE(scene.Find("Button", &ambiguous), nullptr);
  // The flag still held true from the earlier search, so this also shows that Find writes false
  // and not only true.
  EXPECT_FALSE(ambiguous);
  EXPECT_EQ(scene.Find("Missing"), nullptr);
}

TEST(TransformTest, WorldPositionFollowsTheParentChain) {
  App app;
  Scene scene(app, 1, "t");
  GameObject& parent = scene.CreateObject("p");
  parent.transform().localPosition = {10, 0, 0};
  parent.transform().localScale = {2, 2, 1};
  parent.transform().localRotation = 90;
  GameObject& child = parent.CreateChild("c");
  child.transform().localPosition = {1, 0, 0};
  // Scale, then rotation, then translation: (1, 0, 0) times 2 is (2, 0, 0), turned by 90 degrees
  // it is (0, 2, 0), and the parent's offset makes it (10, 2, 0).
  const engine::Vector3 world = child.transform().position();
  EXPECT_NEAR(world.x, 10, 1e-5);
  EXPECT_NEAR(world.y, 2, 1e-5);
  // Setting a world position has to undo the parent chain: (0, 0, 0) minus (10, 0, 0) is (-10, 0,
  // 0), turned back by 90 degrees (0, 10, 0), divided by 2 a local (0, 5, 0). Reading it back
  // repeats the forward path.
  child.transform().SetPosition({0, 0, 0});
  const engine::Vector3 back = child.transform().position();
  EXPECT_NEAR(back.x, 0, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
}

}  // namespace

namespace {

// Journals its start alone, under its bare tag, and reports a start order chosen by the test.
class Ordered : public engine::Component {
 public:
  Ordered(std::vector<std::string>& log, std::string tag, int order)
      : log_(&log), tag_(std::move(tag)), order_(order) {}
  void Start() override { log_->push_back(tag_); }
  int StartOrder() const override { return order_; }

 private:
  std::vector<std::string>* log_;
  std::string tag_;
  int order_;
};

TEST(StartOrderTest, LaterOrdersStartAfterEverythingElseOfTheFrame) {
  std::vector<std::string> log;
  App app;
  Scene scene(app, 1, "t");
  // Created first but given order 100, so creation order alone would put it at the wrong end of
  // the log.
  scene.CreateObject("manager").AddComponent<Ordered>(log, "manager", 100);
  scene.CreateObject("label").AddComponent<Ordered>(log, "label", 0);
  scene.CreateObject("other").AddComponent<Ordered>(log, "other", 0);
  scene.Start();
  scene.RunStarts();
  // The two components of order 0 keep the order in which they were created; the manager follows
  // them.
  EXPECT_EQ(log, (std::vector<std::string>{"label", "other", "manager"}));
}

}  // namespace
