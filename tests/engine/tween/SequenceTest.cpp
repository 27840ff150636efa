// Sequences: placement on the timeline, order of events, loops, eases, nesting and kills.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/GameObject.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::Vector3;
using tween_test::ExpectNear;
using tween_test::TweenFixture;

// 20 frames make a second, so a time on a timeline divided by 0.05 gives the frame expected in the
// log: 0.75 s is frame 15.
constexpr float kStep = 0.05f;

struct SequenceFixture : TweenFixture {
  std::vector<std::string> log;
  int frame = 0;

  // A callback that writes its name and the frame it ran in.
  std::function<void()> Note(std::string name) {
    // The name is captured by value because the callback runs long after Note has returned.
    return [this, name] { log.push_back(name + "@" + std::to_string(frame)); };
  }
  // A linear ease makes expected values plain fractions: halfway in time is halfway in value.
  engine::TweenHandle Linear(float& value, float to, float duration) {
    return FloatTo(value, to, duration).SetEase(Ease::Linear);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      Step(1, kStep);
    }
  }
};

TEST_F(SequenceFixture, AppendJoinInsertIntervalAndCallbacksRunInTimelineOrder) {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;
  auto seq = tweens.Sequence();
  // A fills 0 to 1 s and B 1 to 1.5 s. Join starts C together with B, the last appended tween, not
  // with A. The interval then moves the end to 2 s, where the "end" callback sits. Insert places D
  // at 0.25 to 0.75 s without moving that end.
  seq.Append(Linear(a, 1.0f, 1.0f).OnComplete(Note("A")))
      .Append(Linear(b, 1.0f, 0.5f).OnComplete(Note("B")))
      .Join(Linear(c, 1.0f, 0.25f).OnComplete(Note("C")))
      .AppendInterval(0.5f)
      .AppendCallback(Note("end"))
      .Insert(0.25f, Linear(d, 1.0f, 0.5f).OnComplete(Note("D")))
      .InsertCallback(0.1f, Note("early"))
      .OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);

  Frames(10);  // 0.5 s: D is halfway, B and C wait for A
  EXPECT_FLOAT_EQ(d, 0.5f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(c, 0.0f);
  Frames(40);
  EXPECT_EQ(log, (std::vector<std::string>{"early@2", "D@15", "A@20", "C@25", "B@30", "end@40",
                                           "sequence@40"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceFixture, ATweenTakesItsStartValueWhenThePlayheadReachesIt) {
  float x = 0.0f;
  // The second tween must run from 1 to 3, which gives 2 at 1.5 s. Had it taken its start value
  // when it was made, it would run from 0 and give 1.5 there.
  tweens.Sequence().Append(Linear(x, 1.0f, 1.0f)).Append(Linear(x, 3.0f, 1.0f));
  Frames(10);
  EXPECT_FLOAT_EQ(x, 0.5f);  // the second tween does not write before its turn
  Frames(20);
  EXPECT_FLOAT_EQ(x, 2.0f);
  Frames(10);
  EXPECT_EQ(x, 3.0f);
}

TEST_F(SequenceFixture, PrependIntervalAndChildDelaysLengthenTheTimeline) {
  float x = 0.0f;
  float y = 0.0f;
  auto seq = tweens.Sequence();
  // The child's delay is part of its slot: y takes 1 s of the timeline, half of it waiting, so the
  // sequence is 2 s long before the prepend.
  seq.Append(Linear(x, 1.0f, 1.0f)).Append(Linear(y, 1.0f, 0.5f).SetDelay(0.5f));
  // Prepending shifts the children already placed: x now runs from 0.5 to 1.5 s, and y moves from
  // 2 to 2.5 s after its delay.
  seq.PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
  Frames(10);
  EXPECT_NEAR(x, 0.0f, 1e-6f);
  Frames(10);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frames(20);  // 2.0 s: y's delay is over
  EXPECT_NEAR(y, 0.0f, 1e-6f);
  Frames(5);
  EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(SequenceFixture, RestartLoopsReplayFromTheStartAndRunCallbacksEveryLoop) {
  Color color = Color::White();
  // Both tweens read and write the same color, so the second starts from the red the first one
  // left. Green thus falls from 1 to 0 and rises again within each 1 s loop.
  auto get = [&] { return color; };
  auto set = [&](Color c) { color = c; };
  int calls = 0;
  int steps = 0;
  int completed = 0;
  tweens.Sequence()
      .Append(tweens.ColorTo(get, set, Color::Hex(0xFF0000), 0.5f).SetEase(Ease::Linear))
      .Append(tweens.ColorTo(get, set, Color::White(), 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .SetLoops(3)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completed; });
  Frames(5);
  EXPECT_FLOAT_EQ(color.g, 0.5f);
  Frames(20);  // 1.25 s: the second round fades to red again
  EXPECT_FLOAT_EQ(color.g, 0.5f);
  EXPECT_EQ(calls, 1);
  // 60 frames in total are 3 s, exactly three loops. The callback and OnStepComplete have run once
  // per loop, OnComplete once for the whole sequence.
  Frames(35);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(color, Color::White());
}

TEST_F(SequenceFixture, RestartRewindsEveryChildSoTheLoopLooksTheSameEachTime) {
  engine::GameObject hand("hand");
  engine::Transform& t = hand.transform();
  const Vector3 p1{1.0f, 0.0f, 0.0f};
  const Vector3 p2{5.0f, 2.0f, 0.0f};
  // One loop lasts 0 + 0.05 + 1.5 + 0.05 = 1.6 s, or 32 frames, the same number the body below
  // steps through. Each pass therefore begins exactly on a loop boundary.
  tweens.Sequence()
      .Append(tweens.LocalMove(t, p1, 0.0f))
      .Append(tweens.Scale(t, 0.85f, 0.05f))
      .Append(tweens.LocalMove(t, p2, 1.5f))
      .Append(tweens.Scale(t, 1.0f, 0.05f))
      .SetLoops(-1);
  for (int loop = 0; loop < 3; ++loop) {
    SCOPED_TRACE(loop);
    Frames(1);  // the instant move lands at once
    ExpectNear(t.localPosition, p1);
    ExpectNear(t.localScale, Vector3::One() * 0.85f);
    // 31 frames into the loop is 1.55 s, the moment the long move ends and the scale back to 1
    // begins.
    Frames(30);
    ExpectNear(t.localPosition, p2);
    Frames(1);  // the end of the loop, carried into the next one
    ExpectNear(t.localPosition, p1);
  }
}

TEST_F(SequenceFixture, YoyoPlaysTheTimelineBackwardsEverySecondLoop) {
  float x = 0.0f;
  int completed = 0;
  tweens.Sequence()
      .Append(Linear(x, 1.0f, 1.0f))
      .Append(Linear(x, 2.0f, 1.0f))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completed; });
  // The second loop runs from 2 s back to 0, so 2.5 s shows the timeline at 1.5 s and 3.5 s shows
  // it at 0.5 s.
  const float expected[] = {0.5f, 1.5f, 1.5f, 0.5f};  // at 0.5, 1.5, 2.5 and 3.5 s
  for (int i = 0; i < 4; ++i) {
    Frames(i == 0 ? 10 : 20);
    EXPECT_NEAR(x, expected[i], 1e-4f);
  }
  EXPECT_EQ(completed, 0);
  Frames(10);
  EXPECT_EQ(completed, 1);
  // A yoyo with an even number of loops ends where it began, not on the last tween's target.
  EXPECT_EQ(x, 0.0f);
}

TEST_F(SequenceFixture, SequenceEaseReshapesTheWholeTimeline) {
  float x = 0.0f;
  tweens.Sequence().Append(Linear(x, 1.0f, 1.0f)).SetEase(Ease::InQuad);
  Frames(10);
  // Halfway through, InQuad turns 0.5 into 0.25, and the linear child is then placed at 0.25 of
  // the timeline.
  EXPECT_NEAR(x, 0.25f, 1e-5f);
}

TEST_F(SequenceFixture, NestedSequencePlaysInItsSlot) {
  float x = 0.0f;
  auto inner = tweens.Sequence();
  inner.Append(Linear(x, 1.0f, 0.5f)).AppendCallback(Note("inner"));
  // The inner sequence takes 0.5 to 1 s, so its callback at its own 0.5 s runs at outer frame 20.
  // The last tween then brings x from 1 back to 0 by 1.5 s.
  tweens.Sequence()
      .AppendInterval(0.5f)
      .Append(inner)
      .Append(Linear(x, 0.0f, 0.5f))
      .OnComplete(Note("outer"));
  Frames(15);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frames(15);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"inner@20", "outer@30"}));
}

TEST_F(SequenceFixture, OnlyCallbacksCompleteOnTheNextUpdate) {
  tweens.Sequence()
      .AppendCallback(Note("a"))
      .InsertCallback(0.0f, Note("b"))
      .OnComplete(Note("done"));
  // A timeline without length does not run while it is still being built. The first update runs
  // its callbacks in the order they were added, then completes it.
  EXPECT_TRUE(log.empty());
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "done@1"}));
}

TEST_F(SequenceFixture, KillWithCompleteFinishesWhatIsLeftKillWithoutStopsWhereItIs) {
  float x = 0.0f;
  float y = 0.0f;
  auto make = [&] {
    auto seq = tweens.Sequence();
    seq.Append(Linear(x, 1.0f, 1.0f))
        .AppendCallback(Note("middle"))
        .Append(Linear(y, 1.0f, 1.0f).OnComplete(Note("y")))
        .OnComplete(Note("done"))
        .OnKill(Note("killed"));
    return seq;
  };

  auto first = make();
  Frames(10);
  first.Kill();
  // A plain kill reports OnKill only: neither "middle" nor "done" appears, and x keeps the 0.5 it
  // had reached.
  EXPECT_EQ(log, (std::vector<std::string>{"killed@10"}));
  Frames(10);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(y, 0.0f);

  log.clear();
  x = 0.0f;
  auto second = make();
  auto child = Linear(x, 9.0f, 1.0f);  // made to show that children die with the sequence
  // The handle is still usable after make() returns, so the child goes at the end of the timeline,
  // from 2 to 3 s.
  second.Append(child);
  Frames(10);
  second.Kill(true);
  EXPECT_EQ(x, 9.0f);
  EXPECT_EQ(y, 1.0f);
  // Completing plays the rest of the timeline in order within one call, so its callbacks share
  // frame 30 and OnKill comes last. x ends on 9, the target of the child placed last.
  EXPECT_EQ(log, (std::vector<std::string>{"middle@30", "y@30", "done@30", "killed@30"}));
  EXPECT_FALSE(child.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceFixture, KillTweensOfTakesAChildOutAndTheRestPlaysOn) {
  engine::GameObject box("box");
  float x = 0.0f;
  auto seq = tweens.Sequence();
  seq.Append(tweens.LocalMove(box.transform(), {3.0f, 0.0f, 0.0f}, 1.0f))
      .Join(Linear(x, 1.0f, 1.0f))
      .OnComplete(Note("done"));
  Frames(10);
  EXPECT_TRUE(tweens.IsTweening(&box.transform()));
  // The search reaches inside a sequence and counts the child alone; the sequence itself is not
  // killed.
  EXPECT_EQ(tweens.KillTweensOf(&box.transform()), 1);
  EXPECT_FALSE(tweens.IsTweening(&box.transform()));
  const Vector3 heldAt = box.transform().localPosition;
  Frames(10);
  EXPECT_EQ(box.transform().localPosition, heldAt);
  EXPECT_EQ(x, 1.0f);
  // The slot of the killed child stays in the timeline, so the sequence still completes at 1 s,
  // frame 20.
  EXPECT_EQ(log, (std::vector<std::string>{"done@20"}));
}

}  // namespace
