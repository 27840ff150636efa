/*
 * Creates the general dialogs of the scene and its busy overlay. Each dialog builder takes the
 * same path: make a DialogView, add the dialog's component to its root, store the labels and
 * buttons the component needs in its fields, then call Finish. The overlay is put together by hand
 * instead, as it has no window, buttons or MessageBox. Sort orders, and not the order of the build
 * calls, are what place a level up over other rewards.
 */
#include "app/scenes/GameDialogs.h"

#include <memory>

#include "app/scenes/DialogView.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localization.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/GameWorld.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxBonusCrate.h"
#include "game/ui/MessageBoxLevelUp.h"
#include "game/ui/MessageBoxNewElement.h"
#include "game/ui/MessageBoxOfflineEarnings.h"
#include "game/ui/MessageBoxTimeWarp.h"
#include "game/ui/ProgramAnimation.h"
#include "game/ui/SimpleMessageBox.h"
#include "game/ui/WaitScreen.h"

namespace app {

namespace {

constexpr const char* kCoinIcon = "icon_coin";
// A reward that comes with another (a new element with the level it brought) opens above it.
constexpr int kRewardOrder = DialogLayout::kSortOrder + 1;
// From the base order of 20 this gives 21 for plain rewards, 22 for a level up and 23 for a new
// element, so the new element covers the level up it came with. The wait screen at 90 stays clear
// of them all.
constexpr int kLevelUpOrder = DialogLayout::kSortOrder + 2;
constexpr int kNewElementOrder = DialogLayout::kSortOrder + 3;
constexpr int kWaitScreenOrder = 90;
constexpr float kElementPicture = 280.0f;
constexpr int kTimeWarpSeconds = 2;

DialogViewOptions Order(int sortOrder) {
  DialogViewOptions options;
  options.sortOrder = sortOrder;
  return options;
}

void BuildSimpleMessageBox(engine::Scene& scene) {
  DialogView d(scene, "SimpleMessageBox");
  auto& dialog = d.root().AddComponent<game::SimpleMessageBox>();
  // The empty term leaves the label blank until its text is set through title. Three lines at size
  // 64 - 8 = 56 reserve 3 * 56 * 1.3 = 218.4 units.
  dialog.title = &d.Text("Message", "", 3, DialogLayout::kTitleFont - 8);
  game::MessageBox* box = &d.messageBox();
  // Closes the message box directly, without going through the dialog component.
  d.Button("Close", "ok", [box] { box->Close(); });
  d.Finish();
}

void BuildLevelUp(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxLevelUp", Order(kLevelUpOrder));
  auto& dialog = d.root().AddComponent<game::MessageBoxLevelUp>();
  d.Title("level_up_title");
  dialog.levelLabel = &d.Text("Level", "", 1, DialogLayout::kTitleFont - 12);
  d.Text("Message", "level_up_text");
  const int amounts = d.Row(DialogLayout::kAmountHeight);
  dialog.inanimateCrystalsAmount =
      &d.Amount("InanimateCrystalsAmount", game::GameWorld::kInanimateIcon, amounts);
  dialog.lifeCrystalsAmount = &d.Amount("LifeCrystalsAmount", game::GameWorld::kLifeIcon, amounts);
  dialog.coinsAmount = &d.Amount("CoinsAmount", kCoinIcon, amounts);
  const int buttons = d.Row();
  game::MessageBoxLevelUp* c = &dialog;
  dialog.btnX2 = &d.Button(
      "ShowAd", "level_up_x2", [c] { c->ShowAd(); }, buttons, DialogButtonStyle::Video);
  engine::Button& take = d.Button(
      "ShowInterstitial", "level_up_take", [c] { c->ShowInterstitial(); }, buttons);
  // The fading corner button takes the plain reward too: closing must never lose it.
  dialog.buttonClose = &d.CloseButton("ButtonClose", [c] { c->ShowInterstitial(); });
  // Passed explicitly because the video button was added first and would otherwise become the
  // default.
  d.Finish(&take.gameObject());
}

void BuildOfflineEarnings(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxOfflineEarnings", Order(kRewardOrder));
  auto& dialog = d.root().AddComponent<game::MessageBoxOfflineEarnings>();
  d.Title("offline_title");
  dialog.awayLabel = &d.Text("Away", "offline_away");
  d.Text("Message", "offline_text");
  const int amounts = d.Row(DialogLayout::kAmountHeight);
  dialog.inanimateCrystalsAmount =
      &d.Amount("InanimateCrystalsAmount", game::GameWorld::kInanimateIcon, amounts);
  dialog.lifeCrystalsAmount = &d.Amount("LifeCrystalsAmount", game::GameWorld::kLifeIcon, amounts);
  // Two lines at size 38 reserve 2 * 38 * 1.3 = 98.8 units, which the window gives back if the
  // dialog hides this label.
  dialog.cappedLabel = &d.Text("Capped", "offline_capped", 2, DialogLayout::kSmallTextFont);
  const int buttons = d.Row();
  game::MessageBoxOfflineEarnings* c = &dialog;
  dialog.btnX2 = &d.Button(
      "ShowAd", "offline_x2", [c] { c->ShowAd(); }, buttons, DialogButtonStyle::Video);
  engine::Button& take = d.Button(
      "Give", "offline_take", [c] { c->Give(); }, buttons);
  // No row is given, so this button stacks below the other two. The field takes the game object,
  // the thing to deactivate when the offer is hidden; the layout then closes the gap.
  dialog.btnX3 = &d.Button("GiveX3", "offline_x3", [c] { c->GiveX3(); }).gameObject();
  // Calls Give, as the take button does, so closing from the corner is not a separate outcome.
  dialog.buttonClose = &d.CloseButton("ButtonClose", [c] { c->Give(); });
  d.Finish(&take.gameObject());
}

void BuildTimeWarp(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxTimeWarp", Order(kRewardOrder));
  auto& dialog = d.root().AddComponent<game::MessageBoxTimeWarp>();
  d.Title("time_warp_title");
  d.Text("Message", "time_warp_text");
  const int amounts = d.Row(DialogLayout::kAmountHeight);
  dialog.inanimateCrystalsLabel =
      &d.Amount("InanimateCrystalsAmount", game::GameWorld::kInanimateIcon, amounts);
  dialog.lifeCrystalsLabel = &d.Amount("LifeCrystalsAmount", game::GameWorld::kLifeIcon, amounts);
  game::MessageBoxTimeWarp* c = &dialog;
  dialog.collectButton = &d.Button("Close", "collect", [c] { c->Close(); });
  // ButtonLabel searches the button's children, so it has to run after Button has made them.
  dialog.buttonLabel = d.ButtonLabel(*dialog.collectButton);
  dialog.animationTime = static_cast<float>(kTimeWarpSeconds);
  // With a single button there is nothing to pass: Finish takes it as the default.
  d.Finish();
}

void BuildBonusCrate(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxBonusCrate", Order(kRewardOrder));
  auto& dialog = d.root().AddComponent<game::MessageBoxBonusCrate>();
  d.Title("bonus_crate_title");
  d.Text("Message", "bonus_crate_text");
  dialog.elementIcon = &d.Picture("ElementIcon", kElementPicture);
  dialog.elementName = &d.Text("ElementName", "", 1, DialogLayout::kTitleFont - 8);
  const int buttons = d.Row();
  game::MessageBoxBonusCrate* c = &dialog;
  dialog.watchVideoButton = &d.Button(
      "WatchVideo", "bonus_crate_video", [c] { c->WatchVideo(); }, buttons,
      DialogButtonStyle::Video);
  engine::Button& take = d.Button(
      "Close", "bonus_crate_take", [c] { c->Close(); }, buttons);
  dialog.buttonClose = &d.CloseButton("ButtonClose", [c] { c->Close(); });
  // The element hops once as the crate opens.
  auto jump = std::make_unique<game::JumpAnimation>();
  // The values are set before the move, as jump is empty afterwards. Keep gives ownership to the
  // dialog's assets, and the component holds a plain pointer that is valid as long as they are.
  jump->target = {0.0f, 60.0f, 0.0f};
  jump->duration = 0.6f;
  dialog.elementJumpAnimation = d.assets().Keep(std::move(jump));
  d.Finish(&take.gameObject());
}

void BuildNewElement(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxNewElement", Order(kNewElementOrder));
  auto& dialog = d.root().AddComponent<game::MessageBoxNewElement>();
  // The label is kept so that the component can replace this first heading.
  dialog.title = &d.Title("new_element_title1");
  dialog.TITLE_COUNT = 3;
  d.Text("Message", "new_element_text");
  dialog.elementIcon = &d.Picture("ElementIcon", kElementPicture);
  dialog.elementName = &d.Text("ElementName", "", 1, DialogLayout::kTitleFont);
  game::MessageBoxNewElement* c = &dialog;
  d.Button("Close", "new_element_ok", [c] { c->Close(); });
  d.Finish();
}

// The busy overlay: a dimmed screen with a "Loading…" line, above every dialog.
void BuildWaitScreen(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("WaitScreen");
  root.AddComponent<engine::RectTransform>();
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortOrder = kWaitScreenOrder;
  canvas.scaler.referenceResolution = {1080.0f, 1920.0f};
  canvas.scaler.matchShorterSide = true;
  // The overlay starts hidden twice: the canvas is off here and the container is made inactive at
  // the end, so showing it needs both turned on.
  canvas.SetEnabled(false);
  auto& screen = root.AddComponent<game::WaitScreen>();

  engine::GameObject& container = root.CreateChild("WaitContainer");
  container.AddComponent<engine::RectTransform>().Stretch();
  auto& dim = container.AddComponent<engine::Image>();
  dim.color = engine::Color::Hex(0x000000, 0.55f);
  // Takes presses over the whole screen, so the dialogs underneath cannot be used while the
  // overlay shows.
  dim.raycastTarget = true;
  engine::GameObject& line = container.CreateChild("WaitLabel");
  line.AddComponent<engine::RectTransform>().sizeDelta = {900.0f, 120.0f};
  auto& label = line.AddComponent<engine::Text>();
  label.fontSize = DialogLayout::kTitleFont;
  label.color = DialogView::InkColor();
  label.role = engine::TextRole::Label;
  label.SetText(scene.app().localization().Get("loading"));
  // The disappear clip keeps a reference to this component. Both it and the animator sit on the
  // container, so they go away together.
  auto& listener = container.AddComponent<game::WaitAnimationListener>();
  auto& animator = container.AddComponent<engine::Animator>();
  // An empty clip: the name exists on the animator, but playing it changes nothing.
  animator.AddClip("appear", [](engine::GameObject&) {});
  // The clip's end event; the overlay is already hidden by then, so it only hides it again.
  animator.AddClip("disappear", [&listener](engine::GameObject&) { listener.DidDisappear(); });
  screen.waitContainer = &container;
  container.SetActive(false);
}

}  // namespace

// Offline earnings, time warp and bonus crate share order 21, so the sort order alone does not say
// which is on top if two of them are open together.
void BuildGameDialogs(engine::Scene& scene) {
  BuildWaitScreen(scene);
  BuildSimpleMessageBox(scene);
  BuildOfflineEarnings(scene);
  BuildTimeWarp(scene);
  BuildBonusCrate(scene);
  BuildLevelUp(scene);
  BuildNewElement(scene);
}

}  // namespace app
