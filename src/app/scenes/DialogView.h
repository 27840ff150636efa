#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/services/SoundFX.h"
#include "game/ui/ProgramAnimation.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;
struct Sprite;
class SpriteLibrary;
class Text;
}  // namespace engine

namespace game {
class CloseButtonActivator;
class MessageBox;
}  // namespace game

namespace app {

// The animations and sounds of one dialog. Every dialog owns its own, because a disappear
// animation's completion slot is rewritten on every close: two dialogs sharing one asset could
// not close in the same moment.
class DialogAssets : public engine::Component {
 public:
  static constexpr const char* kAppearClip = "dialog_appear";
  static constexpr const char* kDisappearClip = "dialog_disappear";

  game::ProgramAnimation* appear = nullptr;  // the window grows from 0.6 to full size
  game::ProgramAnimation* disappear =
      nullptr;  // the window shrinks to nothing, then reports its end
  game::SoundFX* appearSound = nullptr;
  game::SoundFX* disappearSound = nullptr;

  DialogAssets();
  ~DialogAssets() override;

  // Keeps one more animation of the dialog (an icon's jump) for as long as the dialog lives.
  game::ProgramAnimation* Keep(std::unique_ptr<game::ProgramAnimation> animation);

 private:
  std::vector<std::unique_ptr<game::ProgramAnimation>> animations_{};
  std::vector<std::unique_ptr<game::SoundFX>> sounds_{};
};

// Layout numbers of every dialog, in canvas units (the canvas is 1080 wide in portrait and 1920
// high in landscape, matching the shorter side of the screen, as the HUD's).
struct DialogLayout {
  static constexpr float kWidth = 900.0f;   // default window width
  static constexpr float kPadding = 56.0f;  // inside the window, around the content
  static constexpr float kGap = 28.0f;      // between two pieces of content
  static constexpr float kTitleHeight = 100.0f;
  static constexpr int kTitleFont = 64;
  static constexpr int kTextFont = 46;
  static constexpr int kSmallTextFont = 38;  // a side note under the main text
  static constexpr float kAmountHeight = 96.0f;
  static constexpr int kAmountFont = 56;
  static constexpr float kIcon = 84.0f;
  static constexpr float kButtonHeight = 140.0f;
  static constexpr int kButtonFont = 48;
  static constexpr float kCloseButton = 110.0f;
  // Above the HUD (0); dialogs that open over other dialogs pass a higher order.
  static constexpr int kSortOrder = 20;
};

// How a button looks: the main choice, the one that plays a rewarded video, or a quiet one
// (cancel, later).
enum class DialogButtonStyle { Primary, Video, Secondary };

struct DialogViewOptions {
  float width = DialogLayout::kWidth;
  int sortOrder = DialogLayout::kSortOrder;
  // Where the pictures come from. Null: the scene container's SpriteLibrary; without one every
  // picture is a plain placeholder.
  engine::SpriteLibrary* sprites = nullptr;
};

// Builds one dialog of the game into a scene being built (or a running one). Every dialog looks
// and behaves alike through it:
//
//   - a root canvas object named after the dialog class ("MessageBoxLevelUp"), drawn above the
//     HUD, with a MessageBox (canvas off until Show) and the dialog's DialogAssets;
//   - a dimmed backdrop over the whole screen that swallows every tap, so nothing behind the
//     dialog (field, HUD) can be pressed while it shows;
//   - the edition's 9-slice window ("panel"), kept inside the safe area and scaled down when it
//     would not fit (540 x 960, 1280 x 720 and 1920 x 1080 all read well);
//   - content stacked from the top of the window: a title, text lines, pictures and rows of
//     amounts or buttons. The window's height follows its content (Finish), and keeps following
//     it: a piece the dialog hides later (SetActive(false)) takes no room and leaves no hole.
//
// Names are what the scripted driver and the dump use: a control is named after the operation it
// is bound to ("ShowAd", "GiveX3", "OK"), so `tap MessageBoxLevelUp/ShowAd` presses it; its text
// is the label "<Operation>Label". Every text is a Label (the dump lists the open dialogs' labels
// as "MessageBoxLevelUp/Title"); pass a localisation term, and the builder puts the current
// language's text on it.
//
// Typical use, in a scene builder:
//
//   DialogView d(scene, "MessageBoxLevelUp");
//   auto& dialog = d.root().AddComponent<MessageBoxLevelUp>();   // beside the MessageBox
//   d.Title("level_up_title");
//   d.Text("Message", "level_up_text");
//   const int amounts = d.Row(DialogLayout::kAmountHeight);
//   dialog.lifeCrystalsAmount = &d.Amount("LifeCrystalsAmount", "icon_crystal_violet", amounts);
//   const int buttons = d.Row();
//   dialog.btnX2 = &d.Button("ShowAd", "level_up_x2", [&dialog] { dialog.ShowAd(); }, buttons,
//                            DialogButtonStyle::Video);
//   d.Button("ShowInterstitial", "take", [&dialog] { dialog.ShowInterstitial(); }, buttons);
//   dialog.buttonClose = &d.CloseButton("Close", [&dialog] { dialog.ShowInterstitial(); });
//   d.Finish();
//
// The dialog component is added right after the builder's constructor, so that it finds the
// MessageBox when it wakes. Button callbacks capture the component: it lives exactly as long as
// its buttons. Call Finish last; it sizes the window, lays out the rows and sets the default
// button (the first button added unless one is passed).
class DialogView {
 public:
  DialogView(engine::Scene& scene, std::string name, const DialogViewOptions& options = {});
  DialogView(const DialogView&) = delete;
  DialogView& operator=(const DialogView&) = delete;

  engine::GameObject& root() const { return *root_; }
  engine::Canvas& canvas() const { return *canvas_; }
  game::MessageBox& messageBox() const { return *messageBox_; }
  DialogAssets& assets() const { return *assets_; }
  engine::GameObject& window() const { return *window_; }
  engine::GameObject& backdrop() const { return *backdrop_; }

  // The headline, at the top of the window.
  engine::Text& Title(std::string_view term);
  // A line (or a few wrapped lines) of text, lines high.
  engine::Text& Text(std::string name, std::string_view term, int lines = 1,
                     int fontSize = DialogLayout::kTextFont);
  // A square picture (element, chest), centred; its sprite is set by the caller (or named here).
  engine::Image& Picture(std::string name, float size, std::string_view sprite = {});
  // An empty area of that height, for a dialog's own pieces (a list, a switch, stars).
  engine::GameObject& Area(std::string name, float height);

  // Starts a row of equal slots across the window, height high; returns its number, which the
  // pieces below take to go into it instead of stacking.
  int Row(float height = DialogLayout::kButtonHeight);
  // An amount with its currency icon to the left ("icon_coin", "icon_crystal_blue",
  // "icon_crystal_violet"); returns the label the dialog writes the amount on. Stacks alone when
  // row is -1.
  engine::Text& Amount(std::string name, std::string_view icon, int row = -1);
  // A pressable button named after operation with the term's text, calling onClick when pressed
  // while interactable and while the dialog is open (not while it disappears). It greys out
  // while not interactable. Stacks alone when row is -1.
  engine::Button& Button(std::string operation, std::string_view term,
                         std::function<void()> onClick, int row = -1,
                         DialogButtonStyle style = DialogButtonStyle::Primary);
  // The button's label, after Button.
  engine::Text* ButtonLabel(const engine::Button& button) const;
  // A round close button in the window's top-right corner, which fades in after 3 seconds
  // through its CloseButtonActivator (the dialog calls Init and UpdateTimer).
  game::CloseButtonActivator& CloseButton(std::string operation, std::function<void()> onClick);

  // Hands the pieces to the window's StackLayout (rows, heights, hidden pieces), and sets the
  // MessageBox's window, animations, sounds and default button (the first button when
  // defaultButton is null).
  void Finish(engine::GameObject* defaultButton = nullptr);

  // The shared colours of dialogs: light text on the editions' dark panels.
  static engine::Color InkColor();
  static engine::Color SoftInkColor();

 private:
  struct Slot {
    engine::GameObject* object = nullptr;
    float height = 0.0f;
  };
  struct RowInfo {
    engine::GameObject* object = nullptr;
    std::vector<engine::GameObject*> items{};
  };

  engine::GameObject& Stack(std::string name, float height);
  void Bind(engine::Button& button, std::function<void()> onClick);
  engine::GameObject& InRowOrStack(std::string name, float height, int row);
  engine::RectTransform& Rect(engine::GameObject& o, engine::Vector2 size);
  engine::Text& MakeLabel(engine::GameObject& o, std::string text, int fontSize);
  std::string Localised(std::string_view term) const;
  std::shared_ptr<const engine::Sprite> SpriteOf(std::string_view name) const;

  engine::Scene& scene_;
  engine::SpriteLibrary* sprites_ = nullptr;
  float width_ = DialogLayout::kWidth;
  engine::GameObject* root_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
  game::MessageBox* messageBox_ = nullptr;
  DialogAssets* assets_ = nullptr;
  engine::GameObject* backdrop_ = nullptr;
  engine::GameObject* holder_ = nullptr;
  engine::GameObject* window_ = nullptr;
  std::vector<Slot> stack_{};
  std::vector<RowInfo> rows_{};
  engine::GameObject* firstButton_ = nullptr;
};

}  // namespace app
