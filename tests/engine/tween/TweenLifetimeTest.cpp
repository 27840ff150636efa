// Kills, links to object lifetimes, callbacks that change the tween set, and stale handles.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::TweenHandle;
using engine::Vector3;
using tween_test::TweenFixture;

struct Counts {
  int updates = 0;
  int completes = 0;
  int kills = 0;
};

// The callbacks keep a reference to c, so the Counts must live as long as the tween can still call
// them.
TweenHandle Counted(TweenHandle h, Counts& c) {
  return h.OnUpdate([&c] { ++c.updates; }).OnComplete([&c] { ++c.completes; }).OnKill([&c] {
    ++c.kills;
  });
}

TEST_F(TweenFixture, KillStopsWithoutCompletingKillWithCompleteLandsOnTheEnd) {
  struct Case {
    const char* name;
    bool complete;
    bool beforeFirstUpdate;
    float value;
    int completes;
  };
  // One step of 0.0625 s in a 1 s linear tween towards 4 gives 0.25. The last case is killed
  // before any update and must still land on the end value.
  const Case cases[] = {{"kill", false, false, 0.25f, 0},
                        {"kill complete", true, false, 4.0f, 1},
                        {"kill complete before it ran", true, true, 4.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float x = 0.0f;
    Counts counts;
    TweenHandle h = Counted(FloatTo(x, 4.0f, 1.0f).SetEase(Ease::Linear), counts);
    if (!c.beforeFirstUpdate) {
      Step(1, 0.0625f);
    }
    h.Kill(c.complete);
    EXPECT_FALSE(h.IsActive());
    // Stepping on after the kill shows that the value stays put and that no callback comes a
    // second time.
    Step(30);
    EXPECT_FLOAT_EQ(x, c.value);
    EXPECT_EQ(counts.completes, c.completes);
    EXPECT_EQ(counts.kills, 1);
  }
}

TEST_F(TweenFixture, KillTweensOfStopsOnlyThatTargetsTweens) {
  GameObject a("a");
  GameObject b("b");
  Counts counts;
  Counted(tweens.LocalMove(a.transform(), {1.0f, 0.0f, 0.0f}, 1.0f), counts);
  Counted(tweens.Scale(a.transform(), 2.0f, 1.0f), counts);
  tweens.LocalMove(b.transform(), {1.0f, 0.0f, 0.0f}, 1.0f);
  float fill = 0.0f;
  // This tween works on a plain float, so SetTarget gives it the address that KillTweensOf looks
  // for below.
  FloatTo(fill, 1.0f, 1.0f).SetTarget(&fill);
  Step(30);
  EXPECT_TRUE(tweens.IsTweening(&a.transform()));
  EXPECT_EQ(tweens.KillTweensOf(&a.transform()), 2);
  EXPECT_FALSE(tweens.IsTweening(&a.transform()));
  EXPECT_EQ(tweens.KillTweensOf(&fill, true), 1);
  EXPECT_EQ(fill, 1.0f);
  const Vector3 heldAt = a.transform().localPosition;
  Step(30);
  EXPECT_EQ(a.transform().localPosition, heldAt);
  // 60 frames in total let the 1 s move of b finish, untouched by the kill aimed at a.
  EXPECT_EQ(b.transform().localPosition, (Vector3{1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(counts.completes, 0);
  EXPECT_EQ(counts.kills, 2);
}

// An object that lives in a real scene and is destroyed the way game code destroys it.
struct TweenSceneFixture : ::testing::Test {
  // The order of these members matters: scene is built from app and tweens refers into it, so app
  // must come first and be destroyed last.
  engine::App app;
  engine::Scene scene{app, 1, "test"};
  engine::TweenManager& tweens = app.tweens();

  void EndFrame() {
    // Tweens update before destroyed objects are flushed, so an object destroyed during a frame is
    // still there for its tweens' last run.
    tweens.Update(tween_test::kFrame, tween_test::kFrame);
    scene.FlushDestroyed();
  }
};

// Writes into its own object, so a tween that outlives it would write into freed memory.
struct Gauge : engine::Component {
  float fill = 0.0f;
};

TEST_F(TweenSceneFixture, TweensOfADestroyedObjectDieSilently) {
  GameObject& box = scene.CreateObject("box");
  Gauge& gauge = box.AddComponent<Gauge>();
  GameObject& other = scene.CreateObject("other");
  scene.Start();

  Counts counts;
  Counted(tweens.Move(box.transform(), {3.0f, 0.0f, 0.0f}, 1.0f), counts);
  Counted(tweens.PunchScale(box.transform(), Vector3::One(), 1.0f), counts);
  // Fill is handed two lambdas and no object, so SetLink is what ties it to box. Move and
  // PunchScale get the transform and need no link of their own here.
  Counted(
      tweens
          .Fill([&gauge] { return gauge.fill; }, [&gauge](float f) { gauge.fill = f; }, 1.0f, 1.0f)
          .SetLink(box),
      counts);
  // Due in frame 30, but box goes in frame 11, so the write into gauge must not happen. While it
  // waits, the call still counts updates like a running tween.
  Counted(tweens.DelayedCall(0.5f, [&gauge] { gauge.fill = -1.0f; }).SetLink(box), counts);
  float otherFill = 0.0f;
  auto seq = tweens.Sequence();
  // Only the first child moves box. It must drop out alone, while the sequence and its two other
  // children play to the end.
  seq.Append(tweens.LocalMove(box.transform(), Vector3::One(), 1.0f))
      .Join(tweens.LocalMove(other.transform(), Vector3::One(), 1.0f))
      .Join(tweens.Fill([&otherFill] { return otherFill; },
                        [&otherFill](float f) { otherFill = f; }, 1.0f, 1.0f));
  for (int i = 0; i < 10; ++i) {
    EndFrame();
  }
  const int updatesBefore = counts.updates;
  scene.Destroy(box);
  EndFrame();  // destroyed at the end of this frame; its tweens ran one last time
  for (int i = 0; i < 60; ++i) {
    EndFrame();
  }
  EXPECT_EQ(counts.updates, updatesBefore + 4);  // the four counted ones, once more
  // Death with the object runs neither OnComplete nor OnKill, unlike a kill through a handle,
  // which does report OnKill.
  EXPECT_EQ(counts.completes, 0);
  EXPECT_EQ(counts.kills, 0);
  EXPECT_EQ(other.transform().localPosition, Vector3::One());
  EXPECT_EQ(otherFill, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, LinkToAnyLifetimeStopsACallBeforeItRuns) {
  auto owner = std::make_shared<int>(0);
  int calls = 0;
  // The link is a weak pointer, so the repeat does not keep owner alive. Calls come every 6
  // frames: two in the first 12, then none once owner is gone, though 60 more frames would have
  // held ten.
  tweens.Repeat(0.1f, [&] { ++calls; }).SetLink(std::weak_ptr<void>(owner));
  Step(12);
  EXPECT_EQ(calls, 2);
  owner.reset();
  Step(60);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, ATweenStartedByACallbackFirstMovesOnTheNextUpdate) {
  float x = 0.0f;
  float y = 0.0f;
  int yDoneAt = 0;
  int frame = 0;
  FloatTo(x, 1.0f, 0.5f).OnComplete([&] {
    // x completes in frame 30. The tween made here first moves in frame 31 and needs 30 frames, so
    // it ends in frame 60.
    FloatTo(y, 1.0f, 0.5f).OnComplete([&] { yDoneAt = frame; });
  });
  // The loop counts in the outer variable because the callback reads it. It leaves the loop as 31,
  // and the second loop goes on from there.
  for (frame = 1; frame <= 30; ++frame) {
    Step();
  }
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 0.0f);
  for (; frame <= 70; ++frame) {
    Step();
  }
  EXPECT_EQ(yDoneAt, 60);  // the chain keeps its cadence: no frame lost, none doubled
}

TEST_F(TweenFixture, CallbacksMayKillOthersAndThemselves) {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  Counts bCounts;
  Counts cCounts;
  // Declared ahead of the tweens because the callbacks hold them by reference; both are assigned
  // before the first step runs a callback.
  TweenHandle hb;
  TweenHandle hc;
  FloatTo(a, 1.0f, 1.0f).OnUpdate([&] {
    if (a > 0.3f) {
      hb.Kill();
    }
  });
  hb = Counted(FloatTo(b, 1.0f, 1.0f), bCounts);
  hc = Counted(FloatTo(c, 1.0f, 1.0f), cCounts);
  // Setting OnUpdate again replaces the counter that Counted installed, so the increment is
  // repeated here. If both ran, the count would rise by two a step and this test would see 2, 4, 6
  // and miss 5.
  hc.OnUpdate([&] {
    ++cCounts.updates;
    if (cCounts.updates == 5) {
      hc.Kill();
    }
  });
  Step(60);
  EXPECT_EQ(bCounts.kills, 1);
  EXPECT_EQ(bCounts.completes, 0);
  // b runs alongside a with the same settings, so killing it when a passes 0.3 must leave it well
  // below halfway.
  EXPECT_LT(b, 0.5f);
  EXPECT_EQ(cCounts.updates, 5);
  EXPECT_EQ(cCounts.kills, 1);
  EXPECT_EQ(a, 1.0f);
}

TEST_F(TweenFixture, CompletingItselfFromItsOwnUpdateWaitsForTheStepToReturn) {
  float x = 0.0f;
  int completes = 0;
  TweenHandle h;
  // Even an endless tween can be completed. The request comes in the middle of its own step, and
  // by the time Step returns, x is on the end value and OnComplete has run once.
  h = FloatTo(x, 2.0f, 1.0f).SetLoops(-1).OnUpdate([&] { h.Complete(); }).OnComplete([&] {
    ++completes;
    h.Kill(true);  // already over: nothing happens
  });
  Step();
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(x, 2.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenFixture, ManyTweensMadeInsideAnUpdateAreSafeAndWaitTheirTurn) {
  // The vector keeps its size throughout, since the tweens go on writing to its elements. 1999
  // tweens started from one callback put strain on whatever holds the tweens while it is being
  // updated.
  std::vector<float> values(2000, 0.0f);
  FloatTo(values[0], 1.0f, 0.0f).OnComplete([&] {
    for (size_t i = 1; i < values.size(); ++i) {
      FloatTo(values[i], 1.0f, 0.0f);
    }
  });
  Step();
  EXPECT_EQ(values[0], 1.0f);
  // Even a tween of zero length waits for the next update when it is made during one, so the new
  // values are still 0 here.
  EXPECT_EQ(values[1999], 0.0f);
  Step();
  EXPECT_EQ(values[1999], 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, KillAllFromACallbackStopsEverythingSilently) {
  Counts counts;
  float x = 0.0f;
  float y = 0.0f;
  // x completes in frame 6, while the counted tween is still running. KillAll ends that one
  // without OnKill, so both counts stay at zero.
  FloatTo(x, 1.0f, 0.1f).OnComplete([&] { tweens.KillAll(); });
  Counted(FloatTo(y, 1.0f, 1.0f), counts);
  Step(60);
  EXPECT_EQ(counts.kills, 0);
  EXPECT_EQ(counts.completes, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, AHandleOutlivesItsTweenSafely) {
  float x = 0.0f;
  TweenHandle old = FloatTo(x, 1.0f, 0.1f);
  Step(6);
  EXPECT_FALSE(old.IsActive());

  // The finished tween's record is reused; the old handle must not reach the new tween.
  float y = 0.0f;
  TweenHandle fresh = FloatTo(y, 1.0f, 1.0f);
  Step();
  // Each of these would show if it reached the new tween: a pause or more loops would keep it from
  // ending on time, and its completion would call FAIL.
  old.Pause().SetEase(Ease::InQuad).SetLoops(5).OnComplete([] { FAIL(); }).Restart();
  old.Kill(true);
  EXPECT_NE(old, fresh);
  EXPECT_TRUE(fresh.IsPlaying());
  // With the single step above this makes 60 frames, just the 1 s the new tween needs.
  Step(59);
  EXPECT_EQ(y, 1.0f);
  EXPECT_FALSE(old.IsActive());
  // A stale handle answers queries with neutral values instead of those of the tween now using the
  // record.
  EXPECT_EQ(old.Duration(), 0.0f);

  // A handle that was never given a tween behaves like a stale one: calls on it do nothing and its
  // queries return false.
  TweenHandle none;
  none.Kill(true);
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsPlaying());
}

}  // namespace
