/*
 * Tests the frame that marks the selected button: which target it holds, where it is drawn and how
 * it glides. Targets are kept per modality level, so opening a dialog starts a level of its own
 * and closing it returns to the button below. Writing a new target raises a selection event, but
 * moving between levels does not. Going down a level also clears the field's selection, highlight
 * and selected element, which ties the cursor to the drawer and the game manager.
 */
#include "game/field/Cursor.h"

#include <gtest/gtest.h>

#include "FieldDrawerFixture.h"
#include "engine/ui/RectTransform.h"

using namespace game;

namespace field_drawer_test {
namespace {

// Drops the depth, as only the place on the screen is compared.
engine::Vector2 FramePosition(const Cursor& cursor) {
  const engine::Vector3 p = cursor.transform().position();
  return {p.x, p.y};
}

void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// On the default 1080 x 1920 screen one canvas unit is one pixel and the canvas centre is at
// (540, 960).
class CursorTest : public ::testing::Test {
 protected:
  // Must come first, since the event counter and both buttons are made from it.
  FieldDrawerScene s;
  EventCounter events{*s.bus, {GameEvent::UI_SELECTION_CHANGED}};
  engine::GameObject& a = s.MakeButton("A", {-200.0f, 0.0f}, {300.0f, 100.0f});
  engine::GameObject& b = s.MakeButton("B", {200.0f, 400.0f}, {200.0f, 80.0f});

  int selectionChanges() const { return events.Count(GameEvent::UI_SELECTION_CHANGED); }
};

TEST_F(CursorTest, WritingTheSameTargetAnnouncesOnce) {
  s.cursor->SetTarget(&a);
  s.cursor->SetTarget(&a);
  // A null write is ignored: the target stays and nothing is announced.
  s.cursor->SetTarget(nullptr);
  EXPECT_EQ(s.cursor->Target(), &a);
  EXPECT_EQ(selectionChanges(), 1);
  s.cursor->SetTarget(&b);
  EXPECT_EQ(selectionChanges(), 2);
}

TEST_F(CursorTest, FrameCoversTheTargetScaledAndOversized) {
  // A rectangle hanging from its lower-left corner, drawn at twice its size.
  auto* rect = b.GetComponent<engine::RectTransform>();
  rect->pivot = {0.0f, 0.0f};
  b.transform().localScale = {2.0f, 2.0f, 1.0f};
  s.cursor->MoveToObject(&b, /*instant=*/true);
  // Pivot at (740, 1360); the centre lies (100, 40) canvas units from it, twice that in pixels.
  ExpectNear(FramePosition(*s.cursor), {940.0f, 1440.0f});
  ExpectNear(s.cursor->currentPosition, {940.0f, 1440.0f});
  // The frame is a tenth larger than its target: 200 × 2 × 1.1 = 440 and 80 × 2 × 1.1 = 176.
  ExpectNear(s.cursor->rectTransform->size(), {440.0f, 176.0f});
}

TEST_F(CursorTest, GlideSettlesOnTheTargetWithinTheTransitionTime) {
  s.cursor->MoveToObject(&a, true);
  // Without the instant flag the target changes at once but the frame starts moving only with the
  // next steps.
  s.cursor->MoveToObject(&b, false);
  ExpectNear(FramePosition(*s.cursor), {340.0f, 960.0f});  // still on A
  s.Steps(6);                                              // half the glide
  const engine::Vector2 halfway = FramePosition(*s.cursor);
  EXPECT_GT(halfway.x, 340.0f);
  EXPECT_LT(halfway.x, 740.0f);
  // Thirteen steps in total finish the glide; B lies at 540 + 200 and 960 + 400.
  s.Steps(7);
  ExpectNear(FramePosition(*s.cursor), {740.0f, 1360.0f});
  ExpectNear(s.cursor->rectTransform->size(), {220.0f, 88.0f});
  EXPECT_FALSE(s.cursor->gliding());
}

TEST_F(CursorTest, FrameFollowsATargetThatMoves) {
  s.cursor->MoveToObject(&a, true);
  s.Steps(2);
  // The target object is unchanged, so the frame can only follow by reading the rectangle again
  // while it runs. The new height is 960 - 300 = 660.
  a.GetComponent<engine::RectTransform>()->SetAnchoredPosition({-200.0f, -300.0f});
  s.Run(0.3f);
  ExpectNear(FramePosition(*s.cursor), {340.0f, 660.0f});
}

TEST_F(CursorTest, TargetWithoutARectangleIsStoredButTheFrameStays) {
  s.cursor->MoveToObject(&a, true);
  engine::GameObject& plain = s.scene->CreateObject("NotUi");
  s.cursor->MoveToObject(&plain, false);
  s.Run(0.3f);
  EXPECT_EQ(s.cursor->Target(), &plain);
  // The object counts as a new selection although there is no rectangle to frame.
  EXPECT_EQ(selectionChanges(), 2);
  ExpectNear(FramePosition(*s.cursor), {340.0f, 960.0f});
}

TEST_F(CursorTest, EachLevelKeepsItsOwnTarget) {
  s.cursor->MoveToObject(&a, true);
  EXPECT_EQ(s.cursor->ModalityLevelUp(), 1);
  // A level entered for the first time has no target.
  EXPECT_EQ(s.cursor->Target(), nullptr);
  s.cursor->MoveToObject(&b, true);
  EXPECT_EQ(s.cursor->ModalityLevelUp(), 2);
  EXPECT_EQ(s.cursor->GetModalityLevel(), 2);

  // Level 2 was left without a target, which does not affect the button stored for level 1.
  EXPECT_EQ(s.cursor->ModalityLevelDown(), 1);
  EXPECT_EQ(s.cursor->Target(), &b);
  EXPECT_EQ(s.cursor->ModalityLevelDown(), 0);
  EXPECT_EQ(s.cursor->Target(), &a);
  s.Run(0.3f);  // glides back to the lower level's button
  ExpectNear(FramePosition(*s.cursor), {340.0f, 960.0f});

  // The upper level's button survives until a new one is written there.
  s.cursor->ModalityLevelUp();
  EXPECT_EQ(s.cursor->Target(), &b);
  // Only the two MoveToObject calls count; none of the level changes raised the event.
  EXPECT_EQ(selectionChanges(), 2);
}

TEST_F(CursorTest, ClosingAtLevelZeroStaysThereClearsTheFieldAndAnnouncesNothing) {
  // Sets up all three kinds of field state, the selected element, the drawn selection and the
  // highlight, so that one close can be seen to clear each.
  Element& pressed = s.PlaceElement(0, 0, ElementType::Inanimate, 1);
  s.PlaceElement(2, 2, ElementType::Inanimate, 1);
  s.gameManager->SetSelectedElement(&pressed);
  s.drawer->DrawSelection({1, 1, 0});
  s.drawer->HighlightSimilarElements(s.field->GetCell(0, 0));
  // Makes sure there is a highlight to remove; otherwise the later check for zero tiles would
  // prove nothing.
  ASSERT_EQ(s.highlight->tileCount(), 1u);
  s.cursor->MoveToObject(&a, true);
  const int before = selectionChanges();

  // The level cannot go below 0, but the clean-up still runs.
  EXPECT_EQ(s.cursor->ModalityLevelDown(), 0);
  EXPECT_EQ(s.cursor->GetModalityLevel(), 0);
  EXPECT_EQ(selectionChanges(), before);
  EXPECT_EQ(s.selection->tileCount(), 0u);
  EXPECT_EQ(s.highlight->tileCount(), 0u);
  EXPECT_EQ(s.gameManager->SelectedElement(), nullptr);
}

TEST_F(CursorTest, ClosingADialogClearsTheSelectedElement) {
  Element& pressed = s.PlaceElement(1, 1, ElementType::Life, 0);
  s.cursor->ModalityLevelUp();
  // Set after the level went up, so the check below sees the effect of closing alone.
  s.gameManager->SetSelectedElement(&pressed);  // a dialog reads it while open
  s.cursor->ModalityLevelDown();
  EXPECT_EQ(s.gameManager->SelectedElement(), nullptr);
}

TEST_F(CursorTest, DestroyedTargetIsForgotten) {
  engine::GameObject& row = s.MakeButton("Row", {0.0f, -500.0f}, {100.0f, 100.0f});
  s.cursor->MoveToObject(&row, true);
  s.scene->Destroy(row);
  // The steps give the scene time to carry out the destruction before the target is read.
  s.Steps(3);
  EXPECT_EQ(s.cursor->Target(), nullptr);
  // The frame stays where the row was, at 960 - 500 = 460, as there is nothing to glide to.
  ExpectNear(FramePosition(*s.cursor), {540.0f, 460.0f});
  // A forgotten target must not block the next selection.
  s.cursor->SetTarget(&a);
  EXPECT_EQ(s.cursor->Target(), &a);
}

}  // namespace
}  // namespace field_drawer_test
