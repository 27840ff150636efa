/*
 * Drives dialogs through Show and Close and checks what they share: the cursor level, the lock on
 * element taps, the haptics and the stack of open dialogs. Recording animations take a snapshot at
 * the moment they are played, which exposes the order of steps inside a single call. A dialog with
 * a disappear animation finishes closing some frames later, and one without finishes in the call
 * itself; the tests pick whichever suits the state they need to reach.
 */
#include "game/ui/MessageBox.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/DialogStack.h"
#include "game/ui/SkeletonGraphic.h"

using namespace game;

namespace {

using ui_test::DialogScene;
using ui_test::PlayRecord;
using ui_test::RecordingScale;

class MessageBoxTest : public ::testing::Test {
 protected:
  MessageBoxTest() {
    appear.inner.startScale = {0.5f, 0.5f, 1.0f};
    appear.inner.time = 0.2f;
    disappear.inner.scale = {0.0f, 0.0f, 1.0f};
    disappear.inner.time = 0.2f;
  }

  // Both animation objects are shared by the dialogs of a test, and each call replaces their
  // snapshot function. With two dialogs the records therefore show the canvas of the one made
  // last.
  MessageBox& Dialog(const std::string& name, bool withDisappear = true) {
    auto root = DialogScene::DialogObject(name);
    auto* box = root->GetComponent<MessageBox>();
    box->appearAnimation = &appear;
    box->disappearAnimation = withDisappear ? &disappear : nullptr;
    MessageBox& added = s.Add(std::move(root));
    // Capturing the reference is fine after this function returns: it refers to the box held by
    // the scene, not to a local.
    auto snapshot = [this, &added] {
      return PlayRecord{added.canvas->enabled(), s.f.gameManager->lockElementClicks,
                        s.cursor->GetModalityLevel(), s.lightImpacts()};
    };
    appear.snapshot = snapshot;
    disappear.snapshot = snapshot;
    return added;
  }

  bool locked() const { return s.f.gameManager->lockElementClicks; }

  // The boxes keep plain pointers to these two, so they are declared before the scene and outlive
  // it.
  RecordingScale appear;
  RecordingScale disappear;
  DialogScene s;
};

TEST_F(MessageBoxTest, StartsClosedAndShowRunsItsStepsInOrder) {
  MessageBox& box = Dialog("MessageBoxA");
  EXPECT_FALSE(box.canvas->enabled());
  box.Show();
  // At the appear animation the canvas is on and the cursor level raised, but element taps are
  // not locked yet and the haptic has not played.
  ASSERT_EQ(appear.plays.size(), 1u);
  EXPECT_TRUE(appear.plays[0].canvasEnabled);
  EXPECT_EQ(appear.plays[0].cursorLevel, 1);
  EXPECT_FALSE(appear.plays[0].elementClicksLocked);
  EXPECT_EQ(appear.plays[0].haptics, 0u);
  // Both were still unset in the snapshot, so the lock and the haptic come after the animation has
  // been started.
  EXPECT_TRUE(locked());
  EXPECT_EQ(s.lightImpacts(), 1u);
  EXPECT_EQ(s.cursor->Target(), box.defaultButton);
}

TEST_F(MessageBoxTest, CloseLowersTheLevelBeforeTheAnimationAndUnlocksOnlyAtItsEnd) {
  MessageBox& box = Dialog("MessageBoxA");
  box.Show();
  box.Close();
  ASSERT_EQ(disappear.plays.size(), 1u);
  EXPECT_EQ(disappear.plays[0].cursorLevel, 0);
  // One haptic from Show and one from Close.
  EXPECT_EQ(disappear.plays[0].haptics, 2u);  // the closing haptic came first
  // Disappearing: still drawn, element taps still blocked.
  s.f.Frame();
  EXPECT_TRUE(box.canvas->enabled());
  EXPECT_TRUE(locked());
  s.f.Run(0.3f);
  EXPECT_FALSE(box.canvas->enabled());
  EXPECT_FALSE(locked());
}

TEST_F(MessageBoxTest, WithoutADisappearAnimationCloseHidesInTheSameCall) {
  MessageBox& box = Dialog("MessageBoxA", /*withDisappear=*/false);
  box.Show();
  box.Close();
  EXPECT_FALSE(box.canvas->enabled());
  EXPECT_FALSE(locked());
}

// The lock is a single flag, not a count like the cursor level. Closing one of two dialogs clears
// it although the other is still open.
TEST_F(MessageBoxTest, TheFirstDialogToFinishDisappearingUnlocksElementTaps) {
  MessageBox& first = Dialog("MessageBoxA", false);
  MessageBox& second = Dialog("MessageBoxB", false);
  first.Show();
  second.Show();
  EXPECT_EQ(s.cursor->GetModalityLevel(), 2);
  first.Close();
  EXPECT_FALSE(locked());
  EXPECT_TRUE(second.canvas->enabled());
}

TEST_F(MessageBoxTest, RepeatedShowsAndClosesKeepTheLevelAtOrAboveZero) {
  MessageBox& box = Dialog("MessageBoxA", false);
  box.Show();
  box.Show();
  EXPECT_EQ(s.cursor->GetModalityLevel(), 2);
  box.Close();
  box.Close();
  // Two shows raised the level to 2 and two closes brought it back to 0; this third one must not
  // take it to -1.
  box.Close();
  EXPECT_EQ(s.cursor->GetModalityLevel(), 0);
  EXPECT_FALSE(box.canvas->enabled());
}

TEST_F(MessageBoxTest, ShowingAgainWhileDisappearingKeepsTheDialogOpen) {
  MessageBox& box = Dialog("MessageBoxA");
  box.Show();
  s.f.Run(0.3f);
  box.Close();
  // One frame into the 0.2 second disappear, so the next Show interrupts it midway.
  s.f.Frame();
  box.Show();
  // Longer than the rest of the disappear would have taken. If its ending still ran, it would
  // switch the canvas off and release the lock.
  s.f.Run(0.5f);
  EXPECT_TRUE(box.canvas->enabled());
  EXPECT_TRUE(locked());
  EXPECT_FLOAT_EQ(box.window->localScale.x, 1.0f);
}

TEST_F(MessageBoxTest, TheStackListsShownDialogsInTheOrderTheyOpened) {
  MessageBox& a = Dialog("MessageBoxA", false);
  MessageBox& b = Dialog("MessageBoxB");
  auto& stack = s.f.scene->container().Get<DialogStack>();
  b.Show();
  a.Show();
  b.Show();  // a second show keeps its place
  ASSERT_EQ(stack.open().size(), 2u);
  EXPECT_EQ(stack.open()[0], &b);
  EXPECT_EQ(stack.open()[1], &a);
  // This dialog has a disappear animation, so it leaves the stack when that ends; the 0.3 seconds
  // below cover its 0.2.
  b.Close();
  EXPECT_EQ(stack.open().size(), 2u);  // still disappearing
  s.f.Run(0.3f);
  ASSERT_EQ(stack.open().size(), 1u);
  EXPECT_EQ(stack.open()[0], &a);
}

// A dialog shown over one with a higher sort order is lifted to one above it, here 30 + 1 = 31,
// and gets its own 20 back on closing. The second half closes the lower dialog first: the raised
// value must not stick as the new normal, so a last Show with nothing else open gives 20 again.
TEST_F(MessageBoxTest, ADialogOpenedOverAnotherDrawsAboveItUntilItCloses) {
  MessageBox& low = Dialog("MessageBoxLow", false);
  MessageBox& high = Dialog("MessageBoxHigh", false);
  high.canvas->sortOrder = 30;
  high.Awake();  // as if set in the scene
  high.Show();
  low.Show();
  EXPECT_EQ(low.canvas->sortOrder, 31);
  low.Close();
  EXPECT_EQ(low.canvas->sortOrder, 20);
  low.Show();  // over the other again
  high.Close();
  low.Close();
  low.Show();
  EXPECT_EQ(low.canvas->sortOrder, 20);
}

TEST_F(MessageBoxTest, TheSkeletonAnimationPlaysWhileOpen) {
  auto root = DialogScene::DialogObject("MessageBoxA");
  auto& skeleton = root->CreateChild("Spine").AddComponent<SkeletonGraphic>();
  auto* box = root->GetComponent<MessageBox>();
  box->appearAnimation = &appear;
  box->spineAnimation = &skeleton;
  box->spineAnimationName = "idle";
  box->spineLoop = true;
  MessageBox& added = s.Add(std::move(root));
  added.Show();
  EXPECT_EQ(skeleton.track0().animation, "idle");
  EXPECT_TRUE(skeleton.track0().loop);
  // No disappear animation is set here, so the track is already empty when Close returns.
  added.Close();
  EXPECT_TRUE(skeleton.track0().animation.empty());
}

// The box has a canvas but no animations, cursor button, window or skeleton assigned. The second
// Close also covers closing a box that is already closed.
TEST_F(MessageBoxTest, MissingOptionalPiecesAreSkipped) {
  auto root = std::make_unique<engine::GameObject>("MessageBoxBare");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>();
  auto& bare = root->AddComponent<MessageBox>();
  s.f.scene->AddRoot(std::move(root));
  bare.Show();
  bare.Close();
  bare.Close();
  EXPECT_FALSE(bare.canvas->enabled());
}

}  // namespace
