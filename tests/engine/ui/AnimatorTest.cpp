/*
 * Clips here are callbacks stored under a trigger name, and firing a trigger runs the matching one
 * at once with the animator's own object as its argument. Each test builds a scene, starts it,
 * fires triggers, and then reads lists, counters or the log without stepping a frame.
 */
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

namespace engine {
namespace {

TEST(Animator, ATriggerPlaysItsClipOnTheObject) {
  ui_test::UiScene ui;
  GameObject& o = ui.scene.CreateObject("Wait");
  Animator& animator = o.AddComponent<Animator>();
  std::vector<std::string> played;
  animator.AddClip("appear",
                   [&](GameObject& target) { played.push_back("appear " + target.name()); });
  animator.AddClip("disappear", [&](GameObject&) { played.push_back("disappear"); });
  ui.scene.Start();

  animator.SetTrigger("appear");
  animator.SetTrigger("disappear");
  // Firing a name a second time plays its clip again. The list is read with no update in between,
  // so SetTrigger has to run the clip before it returns.
  animator.SetTrigger("appear");

  EXPECT_EQ(played, (std::vector<std::string>{"appear Wait", "disappear", "appear Wait"}));
  EXPECT_EQ(animator.lastTrigger(), "appear");
}

TEST(Animator, ReplacingAClipPlaysTheNewOne) {
  ui_test::UiScene ui;
  Animator& animator = ui.scene.CreateObject("Badge").AddComponent<Animator>();
  int oldPlays = 0;
  int newPlays = 0;
  animator.AddClip("Anim", [&](GameObject&) { ++oldPlays; });
  // Adding under a name already in use replaces the clip rather than stacking a second one, so the
  // first counter stays at 0.
  animator.AddClip("Anim", [&](GameObject&) { ++newPlays; });
  ui.scene.Start();

  animator.SetTrigger("Anim");
  EXPECT_EQ(oldPlays, 0);
  EXPECT_EQ(newPlays, 1);
}

TEST(Animator, AnUnknownTriggerIsReportedOnceAndIgnored) {
  ui_test::UiScene ui;
  Animator& animator = ui.scene.CreateObject("Badge").AddComponent<Animator>();
  ui.scene.Start();

  testing::internal::CaptureStderr();
  animator.SetTrigger("missing");
  animator.SetTrigger("missing");
  const std::string log = testing::internal::GetCapturedStderr();

  // The whole log is compared, so two misses must give exactly one line. The unknown name is still
  // recorded as the last trigger.
  EXPECT_EQ(log, "animator: no clip for trigger 'missing' on Badge\n");
  EXPECT_EQ(animator.lastTrigger(), "missing");
}

TEST(Animator, AnAnimatorThatIsNotRunningDropsTriggers) {
  ui_test::UiScene ui;
  GameObject& o = ui.scene.CreateObject("Wait");
  Animator& animator = o.AddComponent<Animator>();
  int plays = 0;
  animator.AddClip("appear", [&](GameObject&) { ++plays; });
  ui.scene.Start();

  o.SetActive(false);
  animator.SetTrigger("appear");
  // The object is made active again before the component is disabled, so each of the two
  // conditions is shown to block a trigger on its own.
  o.SetActive(true);
  animator.SetEnabled(false);
  animator.SetTrigger("appear");
  EXPECT_EQ(plays, 0);

  // Dropped triggers are not queued: the count goes from 0 to 1 here, not to 3.
  animator.SetEnabled(true);
  animator.SetTrigger("appear");
  EXPECT_EQ(plays, 1);
}

}  // namespace
}  // namespace engine
