/*
 * Drives three small dialog parts inside the real game scene and checks what the player would see
 * and press. Each test builds its object detached, wires the references, hands it to the running
 * scene and then acts through calls, bus events or stepped frames. The close button depends on
 * elapsed time, the message box on a loaded localisation term, and the wait screen on bus events
 * that switch its canvas and its container together.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/CloseButtonActivator.h"
#include "game/ui/SimpleMessageBox.h"
#include "game/ui/WaitScreen.h"

using namespace game;

namespace {

using ui_test::DialogScene;

TEST(CloseButtonActivatorTest, FadesInThreeSecondsAfterEachShowAndWorksWhileInvisible) {
  DialogScene s;
  auto o = ui_test::HudFixture::UiObject("Close");
  auto& image = o->AddComponent<engine::Image>();
  image.color = {0.8f, 0.3f, 0.3f, 0.7f};
  auto& button = o->AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.AddListener([&clicks] { ++clicks; });
  o->AddComponent<CloseButtonActivator>();
  auto& activator = s.f.Add<CloseButtonActivator>(std::move(o));
  // Adding 0.5 before the cast rounds to the nearest whole frame, so a product just below an
  // integer loses no frame: 2.9 seconds gives 174 frames.
  auto run = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
      activator.UpdateTimer();
      s.f.Frame();
    }
  };

  // The second pass starts from the fully opaque state the first one left, so it shows that Init
  // clears both the alpha and the elapsed time.
  for (int opening = 0; opening < 2; ++opening) {
    activator.Init();
    EXPECT_FLOAT_EQ(image.color.a, 0.0f) << opening;
    EXPECT_FLOAT_EQ(image.color.r, 0.8f);
    // Pressed while the alpha is 0: invisibility must not block the click, and one press per
    // opening gives the 2 counted at the end.
    button.Click();
    run(2.9f);
    EXPECT_FALSE(activator.isVisible);
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
    // Now 3.1 seconds after Init, just past the three-second wait; the next 1.1 seconds bring it
    // to 4.2, past the end of the fade.
    run(0.2f);
    EXPECT_TRUE(activator.isVisible);
    run(1.1f);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f) << "full opacity a second after it appears";
  }
  EXPECT_EQ(clicks, 2);
}

TEST(SimpleMessageBoxTest, NoMoreSpaceShowsTheLocalisedTermAndOpens) {
  DialogScene s;
  s.f.app.localization().LoadFromText(R"({"no_more_space":"The field is full"})", "English");
  auto root = DialogScene::DialogObject("SimpleMessageBox");
  // Set while the object is still detached, because components wake as soon as it joins the scene.
  root->GetComponent<MessageBox>()->appearAnimation = &s.appear;
  auto& title = root->CreateChild("Title").AddComponent<engine::Text>();
  root->AddComponent<SimpleMessageBox>().title = &title;
  auto& dialog = s.Add<SimpleMessageBox>(std::move(root));
  dialog.NoMoreSpaceMessage();
  EXPECT_EQ(title.text(), "The field is full");
  EXPECT_TRUE(dialog.messageBox->isVisible());
  EXPECT_TRUE(s.f.gameManager->lockElementClicks);
}

TEST(WaitScreenTest, FollowsTheBusAndHidesAtOnceOnDisable) {
  DialogScene s;
  auto root = std::make_unique<engine::GameObject>("WaitScreen");
  root->AddComponent<engine::RectTransform>();
  auto& canvas = root->AddComponent<engine::Canvas>();
  auto& screen = root->AddComponent<WaitScreen>();
  engine::GameObject& container = root->CreateChild("WaitContainer");
  auto& animator = container.AddComponent<engine::Animator>();
  // The clips do nothing themselves; they give the animator names to trigger, which lastTrigger
  // then reports.
  animator.AddClip("appear", [](engine::GameObject&) {});
  animator.AddClip("disappear", [](engine::GameObject&) {});
  auto& listener = container.AddComponent<WaitAnimationListener>();
  screen.waitContainer = &container;
  // Both start switched off, so the checks after the event prove that the event turned them on.
  container.SetActive(false);
  canvas.SetEnabled(false);
  s.f.scene->AddRoot(std::move(root));

  s.f.bus->TriggerEvent(GameEvent::WAIT_SCREEN_ENABLE);
  EXPECT_TRUE(canvas.enabled());
  EXPECT_TRUE(container.activeSelf());
  EXPECT_EQ(animator.lastTrigger(), "appear");

  screen.CloseWait();  // through the bus
  EXPECT_FALSE(canvas.enabled());
  EXPECT_FALSE(container.activeSelf());
  EXPECT_EQ(animator.lastTrigger(), "disappear");

  // The clip's late end event only hides it again.
  listener.DidDisappear();
  EXPECT_FALSE(canvas.enabled());
  s.f.bus->TriggerEvent(GameEvent::WAIT_SCREEN_ENABLE);
  EXPECT_TRUE(canvas.enabled());
}

}  // namespace
