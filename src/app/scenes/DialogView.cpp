/*
 * Builds a dialog in three stages. The constructor creates the canvas, the message box, its assets
 * and an empty window. The content calls then append pieces in call order to stack_, or to a row
 * in rows_ when given a valid row number. Finish copies both lists into the window's StackLayout
 * and wires the message box, so a piece added after Finish is not laid out. The view itself is a
 * short-lived helper: callbacks hold the message box and not the view.
 */
#include "app/scenes/DialogView.h"

#include <algorithm>

#include "app/scenes/UiBuilder.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/SoundFX.h"
#include "game/ui/CloseButtonActivator.h"
#include "game/ui/DialogWidgets.h"
#include "game/ui/HeaderFitter.h"
#include "game/ui/MessageBox.h"
#include "game/ui/ProgramAnimation.h"
#include "game/ui/StackLayout.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

const Color kInk = Color::Hex(0xF6F3EA);
const Color kSoftInk = Color::Hex(0xD9E6EC);
const Color kBackdrop = Color::Hex(0x000000, 0.62f);
// Tints over the edition's button picture: the main choice keeps it, a video offer warms it, a
// quiet choice greys it.
const Color kPrimary = Color::White();
const Color kVideo = Color::Hex(0xFFD27A);
const Color kSecondary = Color::Hex(0x9AA4AE);
const Color kClose = Color::Hex(0xC8504B);

Color StyleColor(DialogButtonStyle style) {
  switch (style) {
    case DialogButtonStyle::Video:
      return kVideo;
    case DialogButtonStyle::Secondary:
      return kSecondary;
    case DialogButtonStyle::Primary:
      break;
  }
  return kPrimary;
}

}  // namespace

// The public pointers refer to objects owned by animations_ and sounds_. Growing either vector
// moves the unique_ptrs and not the objects, so the pointers stay valid when Keep adds more.
DialogAssets::DialogAssets() {
  // The window pops up from a little smaller than its size, and shrinks away when it closes.
  auto appearAnimation = std::make_unique<game::ScaleAnimation>();
  appearAnimation->startScale = {0.6f, 0.6f, 1.0f};
  appearAnimation->scale = {1.0f, 1.0f, 1.0f};
  appearAnimation->time = 0.22f;
  appear = appearAnimation.get();
  animations_.push_back(std::move(appearAnimation));

  auto disappearAnimation = std::make_unique<game::ScaleAnimation>();
  disappearAnimation->scale = {0.0f, 0.0f, 1.0f};
  disappearAnimation->time = 0.18f;
  disappear = disappearAnimation.get();
  animations_.push_back(std::move(disappearAnimation));

  auto in = std::make_unique<game::SoundFX>();
  in->variations = {kAppearClip};
  appearSound = in.get();
  sounds_.push_back(std::move(in));
  auto out = std::make_unique<game::SoundFX>();
  out->variations = {kDisappearClip};
  disappearSound = out.get();
  sounds_.push_back(std::move(out));
}

DialogAssets::~DialogAssets() = default;

// Ownership passes to this component; the caller gets a plain pointer that it must not delete or
// use after the dialog is destroyed.
game::ProgramAnimation* DialogAssets::Keep(std::unique_ptr<game::ProgramAnimation> animation) {
  animations_.push_back(std::move(animation));
  return animations_.back().get();
}

Color DialogView::InkColor() {
  return kInk;
}

Color DialogView::SoftInkColor() {
  return kSoftInk;
}

DialogView::DialogView(engine::Scene& scene, std::string name, const DialogViewOptions& options)
    : scene_(scene), sprites_(options.sprites), width_(options.width) {
  if (sprites_ == nullptr) {
    sprites_ = scene.container().Resolve<engine::SpriteLibrary>();
  }
  root_ = &scene.CreateObject(std::move(name));
  // The canvas first: the MessageBox takes it when it wakes.
  root_->AddComponent<engine::RectTransform>();
  canvas_ = &root_->AddComponent<engine::Canvas>();
  canvas_->sortOrder = options.sortOrder;
  canvas_->scaler.referenceResolution = {1080.0f, 1920.0f};
  canvas_->scaler.matchShorterSide = true;
  assets_ = &root_->AddComponent<DialogAssets>();
  messageBox_ = &root_->AddComponent<game::MessageBox>();

  // The backdrop hangs on the root and not on the safe area, so it also dims the screen's edges
  // outside that area.
  backdrop_ = &root_->CreateChild("Backdrop");
  backdrop_->AddComponent<engine::RectTransform>().Stretch();
  auto& dim = backdrop_->AddComponent<engine::Image>();
  dim.color = kBackdrop;
  dim.raycastTarget = true;

  GameObject& safe = root_->CreateChild("SafeArea");
  safe.AddComponent<engine::RectTransform>().Stretch();
  holder_ = &safe.CreateChild("WindowHolder");
  Rect(*holder_, {0.0f, 0.0f});

  window_ = &holder_->CreateChild("Window");
  // The height of 400 is a placeholder until Finish lays out the content; the width is already
  // final.
  engine::RectTransform& windowRect = Rect(*window_, {width_, 400.0f});
  auto& panel = window_->AddComponent<engine::Image>();
  panel.sprite = SpriteOf("panel");
  panel.color = Color::White();
  // The window catches presses too, so a tap between its controls never reaches the backdrop's
  // owner (nothing) nor anything behind.
  panel.raycastTarget = true;

  auto& fitter = safe.AddComponent<game::DialogSafeArea>();
  fitter.window = &windowRect;
  fitter.holder = &holder_->transform();
  // Looked up once, here: a header created after this dialog is not found, and the field stays
  // null.
  fitter.header = scene.FindObjectOfType<game::HeaderFitter>(/*includeInactive=*/true);
}

engine::RectTransform& DialogView::Rect(GameObject& o, Vector2 size) {
  return ui::Place(o, {0.5f, 0.5f}, size);
}

// An empty term skips the lookup and gives an empty string, which the builders use for labels
// whose text is set later.
std::string DialogView::Localised(std::string_view term) const {
  if (term.empty()) {
    return {};
  }
  return scene_.app().localization().Get(term);
}

std::shared_ptr<const engine::Sprite> DialogView::SpriteOf(std::string_view name) const {
  if (name.empty() || sprites_ == nullptr) {
    return nullptr;
  }
  return sprites_->Get(name);
}

engine::Text& DialogView::MakeLabel(GameObject& o, std::string text, int fontSize) {
  return ui::Label(o, std::move(text), fontSize, engine::TextAlignment::MiddleCenter, kInk);
}

// Appends a piece across the content width and records its height for Finish. The width is the
// window less both paddings: 900 - 2 * 56 = 788 with the defaults. Pieces end up from top to
// bottom in the order of these calls.
GameObject& DialogView::Stack(std::string name, float height) {
  GameObject& o = window_->CreateChild(std::move(name));
  Rect(o, {width_ - 2.0f * DialogLayout::kPadding, height});
  stack_.push_back({&o, height});
  return o;
}

// A row number that Row did not return, including the default -1, falls back to stacking alone.
// With two rows built, 0 and 1 are accepted and 2 stacks.
GameObject& DialogView::InRowOrStack(std::string name, float height, int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    return Stack(std::move(name), height);
  }
  RowInfo& info = rows_[static_cast<size_t>(row)];
  GameObject& o = info.object->CreateChild(std::move(name));
  // The width starts at zero; the item joins the row's list, which Finish gives to StackLayout to
  // share out the row.
  Rect(o, {0.0f, height});
  info.items.push_back(&o);
  return o;
}

engine::Text& DialogView::Title(std::string_view term) {
  GameObject& o = Stack("Title", DialogLayout::kTitleHeight);
  return MakeLabel(o, Localised(term), DialogLayout::kTitleFont);
}

engine::Text& DialogView::Text(std::string name, std::string_view term, int lines, int fontSize) {
  // The line count is held to at least one, and the factor 1.3 leaves room between lines: two
  // lines at size 46 reserve 2 * 46 * 1.3 = 119.6 units.
  const float height = static_cast<float>(std::max(lines, 1)) * static_cast<float>(fontSize) * 1.3f;
  GameObject& o = Stack(std::move(name), height);
  engine::Text& label = MakeLabel(o, Localised(term), fontSize);
  label.color = kSoftInk;
  return label;
}

engine::Image& DialogView::Picture(std::string name, float size, std::string_view sprite) {
  // The frame takes the full content width in the stack, while the picture inside it stays square.
  // The frame's name is formed before name is moved into the picture.
  GameObject& holder = Stack(name + "Frame", size);
  GameObject& o = holder.CreateChild(std::move(name));
  Rect(o, {size, size});
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = SpriteOf(sprite);
  image.raycastTarget = false;
  return image;
}

GameObject& DialogView::Area(std::string name, float height) {
  return Stack(std::move(name), height);
}

// The returned number is the index in rows_ and matches the object's name: the first call makes
// Row0 and returns 0.
int DialogView::Row(float height) {
  GameObject& o = Stack("Row" + std::to_string(rows_.size()), height);
  rows_.push_back({&o, {}});
  return static_cast<int>(rows_.size()) - 1;
}

engine::Text& DialogView::Amount(std::string name, std::string_view icon, int row) {
  GameObject& o = InRowOrStack(name + "Row", DialogLayout::kAmountHeight, row);
  // Icon and number side by side, centred together in the slot: the icon stands just left of
  // the slot's middle and the number starts just right of it.
  GameObject& picture = o.CreateChild(name + "Icon");
  engine::RectTransform& iconRect = Rect(picture, {DialogLayout::kIcon, DialogLayout::kIcon});
  iconRect.anchorMin = iconRect.anchorMax = {0.5f, 0.5f};
  // The pivot is the icon's right edge, so the 84-unit icon spans -124 to -40 from the slot's
  // middle. The number below has its pivot on the left edge at -28, which leaves a gap of 12, and
  // its box ends at 292.
  iconRect.pivot = {1.0f, 0.5f};
  iconRect.SetAnchoredPosition({-40.0f, 0.0f});
  auto& image = picture.AddComponent<engine::Image>();
  image.sprite = SpriteOf(icon);
  image.raycastTarget = false;

  GameObject& number = o.CreateChild(std::move(name));
  engine::RectTransform& numberRect = Rect(number, {320.0f, DialogLayout::kAmountHeight});
  numberRect.pivot = {0.0f, 0.5f};
  numberRect.SetAnchoredPosition({-28.0f, 0.0f});
  engine::Text& label = MakeLabel(number, "0", DialogLayout::kAmountFont);
  label.alignment = engine::TextAlignment::MiddleLeft;
  return label;
}

engine::Button& DialogView::Button(std::string operation, std::string_view term,
                                   std::function<void()> onClick, int row,
                                   DialogButtonStyle style) {
  // Made before operation is moved into the object's name, since the string cannot be relied on
  // after that.
  const std::string labelName = operation + "Label";
  GameObject& o = InRowOrStack(std::move(operation), DialogLayout::kButtonHeight, row);
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = SpriteOf("button");
  image.color = StyleColor(style);
  image.raycastTarget = true;
  auto& button = o.AddComponent<engine::Button>();
  Bind(button, std::move(onClick));
  GameObject& text = o.CreateChild(labelName);
  text.AddComponent<engine::RectTransform>().Stretch();
  // A video offer says so before its text, in every language.
  std::string caption = Localised(term);
  if (style == DialogButtonStyle::Video) {
    caption = "\xE2\x96\xB6 " + caption;
  }
  engine::Text& label = MakeLabel(text, std::move(caption), DialogLayout::kButtonFont);
  auto& look = o.AddComponent<game::ButtonDisabledLook>();
  look.button = &button;
  look.image = &image;
  look.label = &label;
  // Remembered as the fallback default for Finish. CloseButton leaves this alone, so a corner
  // button does not become the default unless it is passed.
  if (firstButton_ == nullptr) {
    firstButton_ = &o;
  }
  return button;
}

// Wraps the callback so that the open check runs at press time and not when the button is built.
// An empty callback adds no listener, since calling an empty std::function would throw. The lambda
// captures a copy of the message box pointer and not this, because the view is usually destroyed
// before the first press.
void DialogView::Bind(engine::Button& button, std::function<void()> onClick) {
  if (!onClick) {
    return;
  }
  // A dialog that is shrinking away still shows its buttons; they no longer act.
  game::MessageBox* box = messageBox_;
  button.onClick.AddListener([box, onClick = std::move(onClick)] {
    if (box->isOpen()) {
      onClick();
    }
  });
}

// Searches direct children and returns the first Text found; for a button made by Button that is
// its label child. Null when there is none.
engine::Text* DialogView::ButtonLabel(const engine::Button& button) const {
  for (const auto& child : button.gameObject().children()) {
    if (auto* label = child->GetComponent<engine::Text>()) {
      return label;
    }
  }
  return nullptr;
}

game::CloseButtonActivator& DialogView::CloseButton(std::string operation,
                                                    std::function<void()> onClick) {
  // Created straight on the window and left out of stack_, so it takes no room in the layout.
  GameObject& o = window_->CreateChild(std::move(operation));
  engine::RectTransform& rect = Rect(o, {DialogLayout::kCloseButton, DialogLayout::kCloseButton});
  rect.anchorMin = rect.anchorMax = {1.0f, 1.0f};
  rect.pivot = {0.5f, 0.5f};
  // The centre sits 24 units in from the corner on both axes, so the 110-unit button reaches 55 -
  // 24 = 31 units past the window's edges.
  rect.SetAnchoredPosition({-24.0f, -24.0f});
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = SpriteOf("button");
  image.color = kClose;
  image.raycastTarget = true;
  auto& button = o.AddComponent<engine::Button>();
  Bind(button, std::move(onClick));
  GameObject& text = o.CreateChild(o.name() + "Label");
  text.AddComponent<engine::RectTransform>().Stretch();
  // A cross drawn with the font keeps the close control legible in every edition.
  engine::Text& label = MakeLabel(text, "\xC3\x97", 72);
  label.role = engine::TextRole::Plain;
  auto& follow = o.AddComponent<game::FollowAlpha>();
  follow.source = &image;
  follow.label = &label;
  return o.AddComponent<game::CloseButtonActivator>();
}

// Call it once, after the last piece: a second call would add another StackLayout to the window.
void DialogView::Finish(GameObject* defaultButton) {
  auto& layout = window_->AddComponent<game::StackLayout>();
  layout.width = width_;
  layout.padding = DialogLayout::kPadding;
  layout.gap = DialogLayout::kGap;
  for (const Slot& slot : stack_) {
    game::StackLayout::Slot entry{slot.object, slot.height, {}};
    // Rows are matched to slots by object pointer. A piece that is not a row matches none and
    // keeps an empty item list.
    for (const RowInfo& row : rows_) {
      if (row.object == slot.object) {
        entry.items = row.items;
      }
    }
    layout.slots.push_back(std::move(entry));
  }
  layout.Apply();

  messageBox_->window = &window_->transform();
  messageBox_->appearAnimation = assets_->appear;
  messageBox_->disappearAnimation = assets_->disappear;
  messageBox_->appearSound = assets_->appearSound;
  messageBox_->disappearSound = assets_->disappearSound;
  // An explicit button wins, then the first one added through Button; with neither, the default is
  // null.
  messageBox_->defaultButton = defaultButton != nullptr ? defaultButton : firstButton_;
}

}  // namespace app
