/*
 * Checks two dialog helpers frame by frame: a layout that stacks pieces vertically and sizes its
 * window to fit, and a look that greys a button's image and label. Both tests change plain state,
 * such as an active flag or interactable, and step one frame before reading the result, since the
 * helpers apply changes during a frame.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/DialogWidgets.h"
#include "game/ui/StackLayout.h"

using namespace game;

namespace {

using ui_test::HudFixture;

engine::GameObject& Piece(engine::GameObject& parent, const char* name) {
  engine::GameObject& o = parent.CreateChild(name);
  o.AddComponent<engine::RectTransform>();
  return o;
}

TEST(StackLayoutTest, HiddenPiecesTakeNoRoomAndRowsShareTheirWidth) {
  HudFixture f;
  auto window = HudFixture::UiObject("Window");
  engine::GameObject& title = Piece(*window, "Title");
  engine::GameObject& row = Piece(*window, "Row");
  engine::GameObject& left = Piece(row, "Left");
  engine::GameObject& right = Piece(row, "Right");
  engine::GameObject& extra = Piece(*window, "Extra");
  auto& layout = window->AddComponent<StackLayout>();
  layout.width = 900.0f;
  layout.padding = 50.0f;
  layout.gap = 20.0f;
  // A slot holds the piece, its height and, for a row, the pieces that share its width.
  layout.slots = {{&title, 100.0f, {}}, {&row, 140.0f, {&left, &right}}, {&extra, 140.0f, {}}};
  engine::GameObject& added = f.Canvas().AddChild(std::move(window));
  auto* rect = added.GetComponent<engine::RectTransform>();
  f.Frame();
  // 50 + 100 + 20 + 140 + 20 + 140 + 50.
  EXPECT_FLOAT_EQ(rect->sizeDelta.y, 520.0f);
  // The padding and one gap come off the width and two pieces share the rest: (900 - 2 * 50 - 20)
  // / 2 = 390.
  EXPECT_FLOAT_EQ(left.GetComponent<engine::RectTransform>()->sizeDelta.x, 390.0f);
  // Offsets run downwards from the top edge: 50 + 100 + 20 + 140 + 20 = 330, hence the minus sign.
  EXPECT_FLOAT_EQ(extra.GetComponent<engine::RectTransform>()->anchoredPosition().y, -330.0f);

  // A hidden slot takes its gap along: 50 + 100 + 20 + 140 + 50 = 360. The piece left alone in the
  // row gets all of 900 - 2 * 50 = 800.
  extra.SetActive(false);
  right.SetActive(false);
  f.Frame();
  EXPECT_FLOAT_EQ(rect->sizeDelta.y, 360.0f);
  EXPECT_FLOAT_EQ(left.GetComponent<engine::RectTransform>()->sizeDelta.x, 800.0f);

  left.SetActive(false);  // an empty row goes too
  f.Frame();
  // Only the title remains: 50 + 100 + 50.
  EXPECT_FLOAT_EQ(rect->sizeDelta.y, 200.0f);
}

TEST(ButtonDisabledLookTest, GreysOutWhileNotInteractableAndComesBack) {
  HudFixture f;
  auto o = HudFixture::UiObject("OK");
  auto& image = o->AddComponent<engine::Image>();
  image.color = engine::Color::Hex(0x5FBF4A);
  auto& button = o->AddComponent<engine::Button>();
  auto& label = o->AddComponent<engine::Text>();
  label.color = engine::Color::White();
  auto& look = o->AddComponent<ButtonDisabledLook>();
  look.button = &button;
  look.image = &image;
  look.label = &label;
  f.Add<ButtonDisabledLook>(std::move(o));
  button.interactable = false;
  f.Frame();
  EXPECT_EQ(image.color, look.disabledImage);
  EXPECT_EQ(label.color, look.disabledLabel);
  button.interactable = true;
  f.Frame();
  // The colours set before the look was added must return, not some fixed enabled colour.
  EXPECT_EQ(image.color, engine::Color::Hex(0x5FBF4A));
  EXPECT_EQ(label.color, engine::Color::White());
}

}  // namespace
