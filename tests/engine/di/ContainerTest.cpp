/*
 * Checks how a container makes, finds and shares one instance per type, and when it does so. Most
 * tests bind kinds on a scene's container, build objects, then trigger the work through
 * ResolveEager, Start, Resolve or Inject and compare the pointers that come out. The lifetime test
 * uses a container of its own in an inner block, so that the end of the block destroys it. The
 * death test asks for an unbound kind and expects the process to end.
 */
#include "engine/di/Container.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"

namespace {

using engine::App;
using engine::Container;
using engine::GameObject;
using engine::Scene;

struct Bus {
  int raised = 0;
};

// Counts constructions in a variable outside the object, so a test can read 0 when no instance was
// ever made.
struct Counted {
  explicit Counted(int& made) { ++made; }
};

// Needs a bus and a manager; records what it had when its own code ran.
class Needy : public engine::Component {
 public:
  Bus* bus = nullptr;
  class Manager* manager = nullptr;
  bool hadBusAtAwake = false;
  bool hadBusAtStart = false;
  void Inject(Container& c) override;
  void Awake() override { hadBusAtAwake = bus != nullptr; }
  void Start() override { hadBusAtStart = bus != nullptr; }
};

class Manager : public engine::Component {};

// Defined after Manager is complete, since Needy only forward-declares it. Resolve gives null for
// an unbound kind, so tests that bind just a Bus can still use Needy; Get would stop the process
// there.
void Needy::Inject(Container& c) {
  bus = c.Resolve<Bus>();
  manager = c.Resolve<Manager>();
}

struct ContainerFixture : ::testing::Test {
  // The order of these members matters: the scene is built from app, and c refers into the scene.
  App app;
  Scene scene{app, 1, "test"};
  Container& c = scene.container();
};

TEST_F(ContainerFixture, TwoComponentsShareTheOneInstanceOfAKind) {
  c.BindMade<Bus>(true);
  c.BindFromScene<Manager>();
  scene.CreateObject("m").AddComponent<Manager>();
  auto& a = scene.CreateObject("a").AddComponent<Needy>();
  auto& b = scene.CreateObject("b").AddComponent<Needy>();
  c.ResolveEager();
  scene.Start();
  ASSERT_NE(a.bus, nullptr);
  EXPECT_EQ(a.bus, b.bus);
  // Written through one component and read through the other, which works only if both hold the
  // same bus.
  a.bus->raised++;
  EXPECT_EQ(b.bus->raised, 1);
  EXPECT_EQ(a.manager, scene.FindObjectOfType<Manager>());
  EXPECT_TRUE(a.hadBusAtAwake);
}

TEST_F(ContainerFixture, LazyKindIsNotMadeUntilSomethingAsks) {
  int made = 0;
  c.BindMade<Counted>([&](Container&) { return std::make_unique<Counted>(made); });
  c.ResolveEager();
  scene.Start();
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(c.IsResolved<Counted>());
  Counted* first = c.Resolve<Counted>();
  EXPECT_EQ(c.Resolve<Counted>(), first);
  EXPECT_EQ(made, 1);
}

TEST_F(ContainerFixture, EagerKindIsMadeWhenTheCompositionStarts) {
  int made = 0;
  c.BindMade<Counted>([&](Container&) { return std::make_unique<Counted>(made); }, true);
  c.ResolveEager();
  EXPECT_EQ(made, 1);
}

TEST_F(ContainerFixture, FactoriesTakeTheirConstructorDependenciesFromTheContainer) {
  struct Shop {
    Bus& bus;
  };
  c.BindMade<Bus>();
  // Shop holds a reference, so it cannot be default-made and needs a factory. Get returns a
  // reference and demands a binding, which suits a required dependency.
  c.BindMade<Shop>([](Container& k) { return std::make_unique<Shop>(Shop{k.Get<Bus>()}); });
  EXPECT_EQ(&c.Get<Shop>().bus, c.Resolve<Bus>());
}

TEST_F(ContainerFixture, FoundAmongActiveObjectsIgnoresInactiveOnes) {
  // Other is also a Manager by inheritance, so both objects must be inactive for the search for an
  // active Manager to find nothing.
  struct Other : Manager {};
  c.BindFromActive<Manager>();
  c.BindFromScene<Other>();
  GameObject& hidden = scene.CreateObject("hidden");
  hidden.AddComponent<Manager>();
  hidden.SetActive(false);
  GameObject& hidden2 = scene.CreateObject("hidden2");
  auto& other = hidden2.AddComponent<Other>();
  hidden2.SetActive(false);
  EXPECT_EQ(c.Resolve<Manager>(), nullptr);
  EXPECT_EQ(c.Resolve<Other>(), &other);
}

TEST_F(ContainerFixture, KindBoundUnderAnInterfaceFindsTheConcreteComponent) {
  struct Provider : engine::Component {};
  struct RealProvider : Provider {};
  c.BindFromActive<Provider, RealProvider>();
  auto& real = scene.CreateObject("ads").AddComponent<RealProvider>();
  EXPECT_EQ(c.Resolve<Provider>(), &real);
}

TEST_F(ContainerFixture, SceneContainerFallsBackToTheProjectContainer) {
  Bus projectBus;
  app.projectContainer().BindInstance<Bus>(projectBus);
  c.SetParent(&app.projectContainer());
  EXPECT_EQ(c.Resolve<Bus>(), &projectBus);
  // Bound in neither container, so the fallback ends in null.
  EXPECT_EQ(c.Resolve<Counted>(), nullptr);
}

TEST_F(ContainerFixture, InstantiatedCopiesAreInjected) {
  c.BindMade<Bus>();
  scene.Start();
  // The prefab builds its object without the container, so the bus can only come from Instantiate.
  engine::Prefab prefab = [] {
    auto o = std::make_unique<GameObject>("copy");
    o->AddComponent<Needy>();
    return o;
  };
  GameObject& copy = c.Instantiate(prefab);
  EXPECT_EQ(copy.GetComponent<Needy>()->bus, c.Resolve<Bus>());
}

TEST_F(ContainerFixture, PlainObjectsAreInjectedOnRequest) {
  struct Commodity : engine::Injectable {
    Bus* bus = nullptr;
    void Inject(Container& k) override { bus = k.Resolve<Bus>(); }
  };
  c.BindMade<Bus>();
  Commodity commodity;
  c.Inject(commodity);
  EXPECT_EQ(commodity.bus, c.Resolve<Bus>());
}

// Writes its id when destroyed; the vector it points to must outlive it. First and Second exist
// because bindings are told apart by type.
struct Noted {
  Noted(std::vector<int>& o, int i) : order(&o), id(i) {}
  ~Noted() { order->push_back(id); }
  std::vector<int>* order;
  int id;
};
struct First : Noted {
  using Noted::Noted;
};
struct Second : Noted {
  using Noted::Noted;
};

TEST(ContainerLifetime, MadeInstancesGoInReverseOrderOfMaking) {
  std::vector<int> order;
  {
    Container c;
    c.BindMade<First>([&](Container&) { return std::make_unique<First>(order, 1); });
    c.BindMade<Second>([&](Container&) { return std::make_unique<Second>(order, 2); });
    c.Resolve<First>();
    c.Resolve<Second>();
  }
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

}  // namespace

namespace {

struct NeverBound {};

// A kind the scene cannot do without and does not bind is a scene composed wrong: one line that
// names the kind and the scene, and the process stops, in release builds too.
TEST(ContainerDeathTest, ARequiredKindTheSceneDoesNotBindStopsWithOneLine) {
  App app;
  Scene scene(app, 1, "Game");
  // The pattern is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(scene.container().Get<NeverBound>(),
               "di: \\(anonymous namespace\\)::NeverBound is required but scene \"Game\" does "
               "not bind it");
}

}  // namespace
