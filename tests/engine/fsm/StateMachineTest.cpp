/*
 * Checks a state machine that stores a change request and carries it out at the next Update, which
 * leaves the old state, enters the new one and runs it in the same call. States are added,
 * requested and found by type. They take no constructor arguments, so they reach the test's
 * journal through a global pointer that the fixture sets and clears.
 */
#include "engine/fsm/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::StateMachine;

std::vector<std::string>* gJournal = nullptr;  // set per test by the fixture

// States are looked up by type, so the number makes each one a distinct type and also marks its
// journal entries.
template <int N>
struct Step : engine::State {
  void Enter() override { gJournal->push_back("enter" + std::to_string(N)); }
  void Execute() override { gJournal->push_back("run" + std::to_string(N)); }
  void Exit() override { gJournal->push_back("exit" + std::to_string(N)); }
};
using Idle = Step<0>;
using One = Step<1>;
using Two = Step<2>;
struct NeverAdded : engine::State {};

struct MachineFixture : ::testing::Test {
  std::vector<std::string> journal;
  StateMachine m;
  void SetUp() override {
    gJournal = &journal;
    m.AddState<Idle>();
    m.AddState<One>();
    m.AddState<Two>();
    m.SetInitialState<Idle>();
  }
  // The journal dies with the fixture, so the pointer is cleared before it can dangle.
  void TearDown() override { gJournal = nullptr; }
};

TEST_F(MachineFixture, InitialStateIsEnteredOnTheFirstUpdate) {
  EXPECT_TRUE(journal.empty());
  // The initial state counts as current before its Enter has run.
  EXPECT_TRUE(m.IsInState<Idle>());
  m.Update();
  EXPECT_EQ(journal, (std::vector<std::string>{"enter0", "run0"}));
}

TEST_F(MachineFixture, ChangeIsDeferredToTheNextUpdateExitThenEntry) {
  m.Update();
  journal.clear();
  EXPECT_TRUE(m.ChangeState<One>());
  EXPECT_TRUE(m.IsInState<Idle>());
  EXPECT_TRUE(journal.empty());
  m.Update();
  EXPECT_EQ(journal, (std::vector<std::string>{"exit0", "enter1", "run1"}));
  EXPECT_TRUE(m.IsInState<One>());
}

TEST_F(MachineFixture, SecondPendingRequestIsRefusedAndTheFirstStillHappens) {
  m.Update();
  EXPECT_TRUE(m.ChangeState<One>());
  EXPECT_FALSE(m.ChangeState<Two>());
  m.Update();
  // The refused request neither replaced the first one nor was queued behind it.
  EXPECT_TRUE(m.IsInState<One>());
  EXPECT_TRUE(m.ChangeState<Two>());  // nothing pending any more
}

TEST_F(MachineFixture, RequestForATypeNeverAddedIsRefused) {
  EXPECT_FALSE(m.ChangeState<NeverAdded>());
  EXPECT_FALSE(m.hasPendingChange());
}

TEST_F(MachineFixture, AddingATypeAgainKeepsTheFirstInstance) {
  One& first = *m.GetState<One>();
  // Equal addresses show that the second AddState returned the existing state, so pointers taken
  // earlier stay valid.
  EXPECT_EQ(&m.AddState<One>(), &first);
}

struct SelfRemoving : engine::State {
  // The machine drops its states while this method is still running on one of them.
  void Execute() override { machine().RemoveAllStates(); }
};

TEST(StateMachineTest, RemovingAllStatesFromInsideAStateIsSafe) {
  StateMachine m;
  m.AddState<SelfRemoving>();
  m.SetInitialState<SelfRemoving>();
  m.Update();  // default entry traces, then the state removes everything
  EXPECT_EQ(m.current(), nullptr);
  EXPECT_EQ(m.GetState<SelfRemoving>(), nullptr);
  // An update without states must simply do nothing.
  m.Update();
}

}  // namespace
