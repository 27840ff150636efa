/*
 * Checks the event bus by registering methods of small recording objects, raising events and
 * comparing the shared list of calls, so both which listeners ran and their order are tested. The
 * first tests cover identity and order of registrations. The next ones change the bus from inside
 * a running dispatch, through the onA hook, and show that a dispatch works on the list as it stood
 * when it began. The last ones cover ScopedListener, which ties a registration to the life of its
 * owner.
 */
#include "game/core/EventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

using Calls = std::vector<std::string>;

// Writes "name.method" to a shared call list; hooks let a method act on the bus mid-dispatch.
struct Recorder {
  // Only the address of the list is kept, so the list must outlive the recorder.
  Recorder(Calls& calls, std::string name) : calls(&calls), name(std::move(name)) {}

  // The call is written down before the hook runs, so whatever the hook triggers appears after it
  // in the list.
  void A() {
    calls->push_back(name + ".A");
    if (onA) {
      onA();
    }
  }
  void B() { calls->push_back(name + ".B"); }
  void C() { calls->push_back(name + ".C"); }
  void Peek() const { calls->push_back(name + ".Peek"); }

  Calls* calls = nullptr;
  std::string name;
  // Empty unless a test sets it; calling an empty std::function throws, which is why A tests it
  // first.
  std::function<void()> onA;
};

// The base adds 1 and the override 10, so the sum tells which version ran and how often.
struct Base {
  virtual ~Base() = default;
  virtual void Hear() { ++heard; }
  int heard = 0;
};
struct Derived : Base {
  void Hear() override { heard += 10; }
};

class EventManagerTest : public ::testing::Test {
 protected:
  EventManager bus;
  Calls calls;
  Recorder x{calls, "x"};
  Recorder y{calls, "y"};
};

// Covers three ways of having no listener: an event never registered, a removal for an event
// without an entry, and an entry whose last listener has gone.
TEST_F(EventManagerTest, EventWithoutListenersDoesNothing) {
  bus.TriggerEvent(GameEvent::MERGE);  // never registered
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::B);
  bus.StopListening(GameEvent::MERGE, &x, &Recorder::B);
  bus.StopListening(GameEvent::LEVEL_UP, &x, &Recorder::B);  // no entry: ignored
  bus.TriggerEvent(GameEvent::MERGE);                        // entry left empty
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, SameTargetAndMethodIsHeldOnce) {
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::B);
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::B);
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"x.B"}));

  // One removal is enough even after two registrations; there is no count to balance.
  bus.StopListening(GameEvent::MERGE, &x, &Recorder::B);
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"x.B"}));
}

// The second registration of A replaces the first and takes its place behind B, so callers can use
// it to change the order.
TEST_F(EventManagerTest, ReRegisteringMovesToTheEnd) {
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::A);
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::B);
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::A);
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"x.B", "x.A"}));
}

TEST_F(EventManagerTest, IdentityIsTargetAndMethod) {
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::B);
  bus.StartListening(GameEvent::MERGE, &y, &Recorder::B);
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::C);
  bus.StartListening(GameEvent::LEVEL_UP, &x, &Recorder::B);
  bus.StopListening(GameEvent::MERGE, &y, &Recorder::C);  // never registered: nothing goes
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"x.B", "y.B", "x.C"}));

  calls.clear();
  bus.StopListening(GameEvent::MERGE, &x, &Recorder::B);
  bus.TriggerEvent(GameEvent::MERGE);
  bus.TriggerEvent(GameEvent::LEVEL_UP);  // the other event keeps its own registration
  EXPECT_EQ(calls, (Calls{"y.B", "x.C", "x.B"}));
}

// Peek is registered first and again last, which moves it behind the function. Two Listener values
// built separately from the same target and method count as equal.
TEST_F(EventManagerTest, ConstMethodsAndFunctionsHaveTheSameIdentityRule) {
  const auto peek = EventManager::Listener::Of(&x, &Recorder::Peek);
  const auto viaFunction =
      EventManager::Listener::Of(&x, [](Recorder& r) { r.calls->push_back(r.name + ".fn"); });
  bus.StartListening(GameEvent::MERGE, peek);
  bus.StartListening(GameEvent::MERGE, viaFunction);
  bus.StartListening(GameEvent::MERGE, EventManager::Listener::Of(&x, &Recorder::Peek));
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"x.fn", "x.Peek"}));

  // The Listener value made at registration is passed again to remove the function.
  bus.StopListening(GameEvent::MERGE, viaFunction);
  EXPECT_FALSE(bus.IsListening(GameEvent::MERGE, viaFunction));
  EXPECT_TRUE(bus.IsListening(GameEvent::MERGE, peek));
  EXPECT_FALSE(bus.IsListening(GameEvent::MERGE, EventManager::Listener::Of(&y, &Recorder::Peek)));
}

// A sum of 10 means one call of the override: 1 would be the base version, 20 a double
// registration. Removal through the base pointer must find the listener that was added through the
// derived one.
TEST_F(EventManagerTest, DerivedTargetThroughBaseMethodIsOneListenerAndDispatchesVirtually) {
  Derived d;
  bus.StartListening(GameEvent::MERGE, &d, &Base::Hear);
  bus.StartListening(GameEvent::MERGE, static_cast<Base*>(&d), &Base::Hear);
  EXPECT_EQ(bus.ListenerCount(GameEvent::MERGE), 1u);
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(d.heard, 10);
  bus.StopListening(GameEvent::MERGE, static_cast<Base*>(&d), &Base::Hear);
  EXPECT_EQ(bus.ListenerCount(GameEvent::MERGE), 0u);
}

TEST_F(EventManagerTest, ChangesDuringDispatchApplyFromTheNextDispatch) {
  // x.A runs first: it removes y.B (registered after it) and adds y.C.
  x.onA = [&] {
    bus.StopListening(GameEvent::MERGE, &y, &Recorder::B);
    bus.StartListening(GameEvent::MERGE, &y, &Recorder::C);
  };
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::A);
  bus.StartListening(GameEvent::MERGE, &y, &Recorder::B);

  // y.B still runs although it has just been removed, and y.C waits although it has just been
  // added.
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"x.A", "y.B"}));

  calls.clear();
  x.onA = nullptr;
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"x.A", "y.C"}));
}

// Dispatch is direct, not queued: both LEVEL_UP listeners run inside x.A, before MERGE moves on to
// x.B.
TEST_F(EventManagerTest, NestedEventRunsToCompletionFirst) {
  x.onA = [&] { bus.TriggerEvent(GameEvent::LEVEL_UP); };
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::A);
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::B);
  bus.StartListening(GameEvent::LEVEL_UP, &y, &Recorder::B);
  bus.StartListening(GameEvent::LEVEL_UP, &y, &Recorder::C);
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"x.A", "y.B", "y.C", "x.B"}));
}

TEST_F(EventManagerTest, EachNestingLevelKeepsItsOwnSnapshot) {
  // The first x.A removes y.B and raises the same event again: the inner dispatch no longer
  // sees y.B, the outer one still does.
  int depth = 0;
  // The depth counter lets only the first call raise the event again; without it x.A would recurse
  // endlessly.
  x.onA = [&] {
    if (depth++ == 0) {
      bus.StopListening(GameEvent::SCREEN_RESIZED, &y, &Recorder::B);
      bus.TriggerEvent(GameEvent::SCREEN_RESIZED);
    }
  };
  bus.StartListening(GameEvent::SCREEN_RESIZED, &x, &Recorder::A);
  bus.StartListening(GameEvent::SCREEN_RESIZED, &y, &Recorder::B);
  bus.TriggerEvent(GameEvent::SCREEN_RESIZED);
  // The first x.A is the outer dispatch, the second the inner one, whose list holds x.A alone; y.B
  // then comes from the outer list.
  EXPECT_EQ(calls, (Calls{"x.A", "x.A", "y.B"}));
}

// A plain StopListening leaves the listener in the running dispatch, so the object is kept until
// TriggerEvent returns and freed only then.
TEST_F(EventManagerTest, ListenerRemovedDuringDispatchIsNotCalledAfterItIsGone) {
  auto doomed = std::make_unique<Recorder>(calls, "doomed");
  // The raw pointer is captured separately, while the check on doomed keeps the second dispatch
  // from using it after the object is gone.
  x.onA = [&, target = doomed.get()] {
    if (doomed) {
      bus.StopListening(GameEvent::MERGE, target, &Recorder::B);
    }
  };
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::A);
  bus.StartListening(GameEvent::MERGE, doomed.get(), &Recorder::B);
  bus.TriggerEvent(GameEvent::MERGE);
  doomed.reset();

  calls.clear();
  bus.TriggerEvent(GameEvent::MERGE);  // would read freed memory if it were still listed
  EXPECT_EQ(calls, (Calls{"x.A"}));
}

// A component-like owner whose registration ends with it.
struct Owner {
  Owner(EventManager& bus, Calls& calls) : calls(&calls) {
    // The registration holds this, so an Owner must stay at one address; the tests keep it in a
    // unique_ptr.
    listener = ScopedListener(bus, GameEvent::MERGE, this, &Owner::OnMerge);
  }
  void OnMerge() { calls->push_back("owner"); }
  Calls* calls = nullptr;
  ScopedListener listener;
};

TEST_F(EventManagerTest, ScopedListenerStopsWithItsOwner) {
  auto owner = std::make_unique<Owner>(bus, calls);
  EXPECT_TRUE(owner->listener.active());
  bus.TriggerEvent(GameEvent::MERGE);
  owner.reset();
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"owner"}));
  EXPECT_EQ(bus.ListenerCount(GameEvent::MERGE), 0u);
}

// Destroying the scoped listener cancels its call even in the running dispatch, unlike
// StopListening or Reset, since the target no longer exists.
TEST_F(EventManagerTest, OwnerDestroyedMidDispatchIsSkipped) {
  auto owner = std::make_unique<Owner>(bus, calls);
  x.onA = [&] { owner.reset(); };
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::A);
  // Same target and method as the scoped registration, so this only moves it to the end; otherwise
  // the owner would run before x.A could destroy it.
  bus.StartListening(GameEvent::MERGE, owner.get(), &Owner::OnMerge);  // runs after x.A
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"x.A"}));
}

// Reset acts like StopListening: y is still alive, so the first dispatch calls y.B once more and
// the second does not.
TEST_F(EventManagerTest, ScopedResetMidDispatchStillLetsThisDispatchCall) {
  ScopedListener scoped(bus, GameEvent::MERGE, &y, &Recorder::B);
  x.onA = [&] { scoped.Reset(); };
  bus.StartListening(GameEvent::MERGE, &x, &Recorder::A);
  bus.StartListening(GameEvent::MERGE, &y, &Recorder::B);  // moved after x.A
  bus.TriggerEvent(GameEvent::MERGE);
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"x.A", "y.B", "x.A"}));
  EXPECT_FALSE(scoped.active());
}

TEST_F(EventManagerTest, ReassigningTheSameScopedRegistrationKeepsIt) {
  ScopedListener scoped(bus, GameEvent::MERGE, &x, &Recorder::B);
  // The new object registers before the old one is let go. Both stand for the same listener, so
  // releasing the old one must not remove it.
  scoped = ScopedListener(bus, GameEvent::MERGE, &x, &Recorder::B);  // as on every dialog show
  EXPECT_TRUE(bus.IsListening(GameEvent::MERGE, &x, &Recorder::B));

  scoped = ScopedListener(bus, GameEvent::MERGE, &x, &Recorder::C);  // a different one replaces
  bus.TriggerEvent(GameEvent::MERGE);
  EXPECT_EQ(calls, (Calls{"x.C"}));

  // Moving hands the registration over, so that just one of the two objects ends it.
  ScopedListener moved(std::move(scoped));
  EXPECT_FALSE(scoped.active());  // NOLINT(bugprone-use-after-move): moved-from is inert
  EXPECT_TRUE(moved.active());
}

TEST(ScopedListenerTest, OutlivingTheBusIsHarmless) {
  Calls calls;
  Recorder r(calls, "r");
  ScopedListener scoped;
  {
    EventManager bus;
    // The bus dies at the end of this block while the scoped listener still refers to it.
    scoped = ScopedListener(bus, GameEvent::MERGE, &r, &Recorder::B);
  }
  EXPECT_FALSE(scoped.active());
}  // the destructor must not touch the freed bus

}  // namespace
