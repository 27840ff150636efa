/*
 * Runs the options, rating, exit, buy-tile and destroy-element dialogs in a headless scene and
 * checks their effects from outside: label texts, stored settings, light impacts, opened addresses
 * and the stack of open dialogs. Some dialogs are opened directly with Show, others by an event on
 * the bus, which reaches them once they are in the scene. The Back button goes through the input
 * dispatcher, so those tests also cover which dialog gets the press. The last test strips the
 * dialogs bare and only requires that every call returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DialogFixture.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/services/Resources.h"
#include "engine/services/UrlOpener.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/CloseButtonActivator.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBoxBuyTile.h"
#include "game/ui/MessageBoxDestroyElement.h"
#include "game/ui/MessageBoxExit.h"
#include "game/ui/MessageBoxOptions.h"
#include "game/ui/MessageBoxRateMe.h"

using namespace game;

namespace {

using ui_test::DialogScene;

// The dialogs with the game's English texts, a Back button and the tutorial, whose hand the
// options and the rating hide while they are open.
class SystemDialogsTest : public ::testing::Test {
 protected:
  // The English texts must be loaded before a dialog is shown, because the tests compare labels
  // with literal strings such as "Sound: on".
  SystemDialogsTest() {
    s.f.app.localization().Load(s.f.app.resources(), "English");
    auto tutorial = std::make_unique<engine::GameObject>("Tutorial");
    tutorial->AddComponent<TutorialManager>();
    s.f.scene->AddRoot(std::move(tutorial));
  }

  // Builds a dialog under the given name, wires it while it is still detached, then hands
  // ownership to the scene. The returned reference is to the component inside the scene, so it is
  // valid only as long as the scene keeps that object.
  template <class T>
  T& Dialog(const std::string& name) {
    auto root = DialogScene::DialogObject(name);
    root->AddComponent<T>();
    root->GetComponent<MessageBox>()->appearAnimation = &s.appear;
    return s.Add<T>(std::move(root));
  }
  // The label becomes a child of the dialog's window, so the box must already have its window when
  // this is called.
  engine::Text& Label(MessageBox& box, const char* name) {
    engine::GameObject& o = box.window->gameObject().CreateChild(name);
    return o.AddComponent<engine::Text>();
  }
  // One complete press: it is queued, dispatched against the scene, and followed by a scene
  // update. Two calls therefore count as two separate presses, which the exit test depends on.
  void PressBack() {
    s.input.PressBack();
    s.input.Dispatch(*s.f.scene, nullptr, s.f.screen);
    s.f.scene->Update();
  }

  DialogScene s;
};

TEST_F(SystemDialogsTest, OptionsShowTheSwitchesAndStoreWhatIsToggled) {
  auto& options = Dialog<MessageBoxOptions>("MessageBoxOptions");
  options.audioButtonLabel = &Label(*options.messageBox, "Audio");
  options.vibrationButtonLabel = &Label(*options.messageBox, "Vibration");
  auto& vibration = s.f.scene->container().Get<VibrationManager>();
  auto& audio = s.f.scene->container().Get<AudioManager>();
  // Opposite starting values make a swapped pair of labels show up in the first two checks.
  vibration.enabled = false;
  audio.enabled = true;

  options.Show();
  EXPECT_EQ(options.audioButtonLabel->text(), "Sound: on");
  EXPECT_EQ(options.vibrationButtonLabel->text(), "Vibration: off");

  // Impacts are counted relative to this point, so any made while the dialog opened do not matter.
  const size_t before = s.lightImpacts();
  options.ToggleVibration();  // on: the tick is felt
  EXPECT_EQ(options.vibrationButtonLabel->text(), "Vibration: on");
  EXPECT_EQ(s.lightImpacts(), before + 1);
  // The fallback of -1 tells a missing key from a stored 0, so the check proves that the value was
  // written.
  EXPECT_EQ(s.f.app.store().GetInt("option_vibration", -1), 1);

  // Vibration is on by now, so switching the sound off also gives a tick and the count goes from
  // before + 1 to before + 2. The vibration label must stay as it was.
  options.ToggleAudio();
  EXPECT_EQ(options.audioButtonLabel->text(), "Sound: off");
  EXPECT_EQ(options.vibrationButtonLabel->text(), "Vibration: on");
  EXPECT_EQ(s.lightImpacts(), before + 2);
  EXPECT_EQ(s.f.app.store().GetInt("option_sound", -1), 0);

  options.ToggleVibration();  // off: no tick
  EXPECT_EQ(s.lightImpacts(), before + 2);
  EXPECT_EQ(s.f.app.store().GetInt("option_vibration", -1), 0);
}

TEST_F(SystemDialogsTest, RateMeFromTheOptionsClosesThemAndOpensTheRating) {
  auto& options = Dialog<MessageBoxOptions>("MessageBoxOptions");
  auto& rate = Dialog<MessageBoxRateMe>("MessageBoxRateMe");
  options.Show();
  options.RateMe();
  EXPECT_FALSE(options.messageBox->isVisible());
  EXPECT_TRUE(rate.messageBox->isVisible());
  // The stack must hold the rating alone. If the options had hidden their window without leaving
  // the stack, its size would be 2.
  const auto& open = s.f.scene->container().Get<DialogStack>().open();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.front(), rate.messageBox);
}

TEST_F(SystemDialogsTest, TheHighStarsOpenTheStorePageTheLowOnesOnlyClose) {
  auto& rate = Dialog<MessageBoxRateMe>("MessageBoxRateMe");
  s.f.app.info().identifier = "com.example.merge";
  // The cast is unchecked and relies on the test app having a RecordingUrlOpener, which keeps
  // addresses in a list instead of opening them.
  auto& opener = static_cast<engine::RecordingUrlOpener&>(s.f.app.urlOpener());

  s.f.bus->TriggerEvent(GameEvent::SHOW_RATE_ME_DLG);
  // Three stars go through Close and must leave the opener's list empty. Five stars go through
  // OpenSterePage, which closes the dialog and also records the store address built from the app
  // identifier.
  rate.Close(3);
  EXPECT_FALSE(rate.messageBox->isVisible());
  EXPECT_TRUE(opener.opened().empty());

  s.f.bus->TriggerEvent(GameEvent::SHOW_RATE_ME_DLG);
  rate.OpenSterePage(5);
  EXPECT_FALSE(rate.messageBox->isVisible());
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"market://details?id=com.example.merge"}));
}

TEST_F(SystemDialogsTest, TheRatingsCloseButtonFadesInAgainAtEveryOpening) {
  // Assembled by hand because Dialog puts the object into the scene before returning, while here
  // the close button has to be attached first.
  auto root = DialogScene::DialogObject("MessageBoxRateMe");
  auto& rate = root->AddComponent<MessageBoxRateMe>();
  root->GetComponent<MessageBox>()->appearAnimation = &s.appear;
  engine::GameObject& close = root->FindChild("Window")->CreateChild("Close");
  // The image starts opaque, so the zero alpha checked at the end has to come from the activator.
  close.AddComponent<engine::Image>().color = engine::Color::White();
  rate.buttonClose = &close.AddComponent<CloseButtonActivator>();
  s.Add<MessageBoxRateMe>(std::move(root));

  rate.Show();
  EXPECT_FALSE(rate.buttonClose->isVisible);
  // Long enough for the button to finish appearing. The second Show must then undo that finished
  // state, both the flag and the alpha.
  s.f.Run(3.2f);
  EXPECT_TRUE(rate.buttonClose->isVisible);
  rate.Close(0);
  rate.Show();
  EXPECT_FALSE(rate.buttonClose->isVisible);
  EXPECT_FLOAT_EQ(close.GetComponent<engine::Image>()->color.a, 0.0f);
}

TEST_F(SystemDialogsTest, BackAsksToLeaveOnlyWithNoDialogOpenAndClosesTheQuestion) {
  auto& exit = Dialog<MessageBoxExit>("MessageBoxExit");
  auto& options = Dialog<MessageBoxOptions>("MessageBoxOptions");

  // A frame passes before the first press, with both dialogs already in the scene.
  s.f.Frame();
  options.Show();
  PressBack();  // the options take this press and close
  EXPECT_FALSE(exit.messageBox->isVisible());
  EXPECT_FALSE(options.messageBox->isVisible());

  // With nothing open, the same button now raises the exit question, and the next press dismisses
  // it. A single press must not do both.
  PressBack();
  EXPECT_TRUE(exit.messageBox->isVisible());
  PressBack();
  EXPECT_FALSE(exit.messageBox->isVisible());

  s.f.bus->TriggerEvent(GameEvent::ASK_TO_EXIT);
  EXPECT_TRUE(exit.messageBox->isVisible());
}

// Every label, button, image and close fader of these dialogs is optional to their code: a bare
// dialog runs every operation without any of them, and without its MessageBox too.
TEST_F(SystemDialogsTest, ADialogWithoutItsPiecesRunsEveryOperation) {
  s.f.Frame();
  // The second pass leaves out the MessageBox component as well. Objects from the first pass are
  // not removed, so bus events in the second pass can reach both sets.
  for (const bool withBox : {true, false}) {
    SCOPED_TRACE(withBox ? "with its MessageBox" : "alone");
    auto make = [&](const char* name) {
      auto root =
          withBox ? DialogScene::DialogObject(name) : std::make_unique<engine::GameObject>(name);
      if (withBox) {
        root->GetComponent<MessageBox>()->appearAnimation = &s.appear;
      }
      return root;
    };
    auto buy = make("MessageBoxBuyTile");
    auto& buyTile = buy->AddComponent<MessageBoxBuyTile>();
    // Moving the unique_ptr transfers ownership but not the object, so the component reference
    // taken above stays valid.
    s.f.scene->AddRoot(std::move(buy));
    buyTile.ShowCrystalMode();
    buyTile.UpdateOKButtonState();
    buyTile.OK(false);
    buyTile.ShowAdMode();
    buyTile.Ad();
    buyTile.Give();

    auto destroy = make("MessageBoxDestroyElement");
    auto& destroyElement = destroy->AddComponent<MessageBoxDestroyElement>();
    s.f.scene->AddRoot(std::move(destroy));
    // Show is called again after OK so that both ways out of the dialog, OK and Close, are run
    // from a shown state.
    destroyElement.Show();  // nothing selected
    destroyElement.OK();
    destroyElement.Show();
    destroyElement.Close();

    auto opt = make("MessageBoxOptions");
    auto& options = opt->AddComponent<MessageBoxOptions>();
    s.f.scene->AddRoot(std::move(opt));
    options.Show();
    options.ToggleAudio();
    options.ToggleVibration();
    options.RateMe();  // opens the rating dialog below through the bus

    auto rateObject = make("MessageBoxRateMe");
    auto& rate = rateObject->AddComponent<MessageBoxRateMe>();
    s.f.scene->AddRoot(std::move(rateObject));
    rate.Show();
    rate.Close(2);
    rate.OpenSterePage(4);

    auto exitObject = make("MessageBoxExit");
    auto& exit = exitObject->AddComponent<MessageBoxExit>();
    s.f.scene->AddRoot(std::move(exitObject));
    exit.Show();
    PressBack();
    exit.Close();
    // Lets time pass with everything in the scene, so work the dialogs left for later frames also
    // runs without their pieces.
    s.f.Run(0.5f);
  }
}

}  // namespace
