/*
 * Keeps one selected cell and at most one carried element, and turns key actions into the
 * element's own drag calls. Move, Submit, Cancel and Delete change that state and then redraw
 * through Draw, which also hands the selected element to the game manager. The carried element is
 * fetched through carried(), which gives null once it is gone or no longer dragged. Inject must
 * have run first, as the injected pointers are used unchecked.
 */
#include "game/field/FieldKeySelection.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "game/core/GameManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/field/PayCell.h"

namespace game {

namespace {

engine::Vector3Int Step(engine::MoveDirection direction) {
  // Rows count downwards from the top.
  switch (direction) {
    case engine::MoveDirection::Left:
      return {-1, 0, 0};
    case engine::MoveDirection::Right:
      return {1, 0, 0};
    case engine::MoveDirection::Up:
      return {0, -1, 0};
    case engine::MoveDirection::Down:
      return {0, 1, 0};
  }
  // A value outside the four directions gives a zero step, so Move stays on the same cell.
  return {};
}

}  // namespace

void FieldKeySelection::Inject(engine::Container& c) {
  gameManager = &c.Get<GameManager>();
  fieldData = &c.Get<FieldData>();
  fieldDrawer = &c.Get<FieldDrawer>();
}

void FieldKeySelection::Update() {
  // A pointer still set while carried() gives null means the carry ended elsewhere. Forgetting it
  // here keeps a later pointer drag of the same object from counting as a key carry.
  if (carried_ != nullptr && carried() == nullptr) {
    carried_ = nullptr;
  }
}

Element* FieldKeySelection::carried() const {
  // The lifetime is tested before the pointer is followed, since carried_ would dangle once the
  // object is destroyed.
  if (carried_ == nullptr || carriedLife_.expired() ||
      !carried_->gameObject().activeInHierarchy() || !carried_->IsDragged()) {
    return nullptr;
  }
  return carried_;
}

Cell* FieldKeySelection::SelectedCell() const {
  return fieldData->GetCell(cell_);
}

void FieldKeySelection::Show() {
  if (fieldData->rows.empty() || fieldData->rows.front().empty()) {
    return;
  }
  if (SelectedCell() == nullptr) {
    cell_ = fieldData->rows.front().front()->position;
  }
  shown_ = true;
  Draw();
}

void FieldKeySelection::Hide() {
  // Comes before the shown_ test, so a carry is ended even when the selection is already hidden.
  if (Element* held = carried()) {
    held->PutBack();
  }
  carried_ = nullptr;
  if (!shown_) {
    return;
  }
  shown_ = false;
  fieldDrawer->HideSelection();
  fieldDrawer->ClearSimilarHighlight();
  gameManager->SetSelectedElement(nullptr);
}

void FieldKeySelection::Refresh() {
  if (shown_) {
    Draw();
  }
}

void FieldKeySelection::Draw() {
  const Cell* cell = SelectedCell();
  if (cell == nullptr) {
    return;
  }
  fieldDrawer->DrawSelection(cell_);
  if (gameManager->lockElementClicks) {
    // A dialog opened by this very choice (the bonus chest, the destroy question) reads the
    // selected element: it stays the one the dialog was opened for.
    return;
  }
  Element* held = carried();
  // A carried element wins over whatever lies in the cell beneath it, so it stays the selected one
  // while it passes over others.
  Element* shownElement = held != nullptr ? held : cell->element;
  if (shownElement != nullptr && !shownElement->gameObject().activeInHierarchy()) {
    shownElement = nullptr;
  }
  gameManager->SetSelectedElement(shownElement);
  if (shownElement != nullptr && shownElement->box == BoxType::NONE) {
    // The carried element still belongs to its start cell, which the highlight leaves out.
    fieldDrawer->HighlightSimilarElements(held != nullptr ? held->startCell : cell);
  } else {
    fieldDrawer->ClearSimilarHighlight();
  }
}

void FieldKeySelection::Move(engine::MoveDirection direction) {
  if (!shown_) {
    Show();
    return;
  }
  const engine::Vector3Int step = Step(direction);
  const engine::Vector3Int next{cell_.x + step.x, cell_.y + step.y, 0};
  const Cell* to = fieldData->GetCell(next);
  if (to == nullptr) {
    return;  // the edge: the selection neither wraps nor jumps a gap
  }
  cell_ = next;
  if (Element* held = carried()) {
    held->CarryOver(*to);
  }
  Draw();
}

void FieldKeySelection::Submit() {
  if (!shown_) {
    Show();
    return;
  }
  Cell* cell = SelectedCell();
  if (cell == nullptr) {
    return;
  }
  // Handled before the lock test below, so a carried element can still be dropped while element
  // clicks are locked.
  if (Element* held = carried()) {
    // Cleared before Draw runs, which then shows what the cell holds after the drop and not the
    // element that was carried.
    carried_ = nullptr;
    held->PutDown(cell);
    Draw();
    return;
  }
  if (gameManager->lockElementClicks) {
    return;
  }
  // The cell for sale ends here even when its instance has no PayCell, so an element in it is not
  // pressed or picked up.
  if (gameManager->buyCell == cell && gameManager->payCellInstance != nullptr) {
    if (auto* payCell = gameManager->payCellInstance->GetComponent<PayCell>()) {
      payCell->Tap();
    }
    return;
  }
  Element* element = cell->element;
  if (element == nullptr || !element->gameObject().activeInHierarchy()) {
    return;
  }
  if (element->box != BoxType::NONE) {
    // Press and Release back to back make a tap with no drag between. Draw then reads the cell
    // again, as its element may have changed.
    element->Press();
    element->Release();
    Draw();
    return;
  }
  // PickUp can refuse, and then nothing is remembered. The lifetime is stored with the pointer
  // because carried() needs both.
  if (element->PickUp()) {
    carried_ = element;
    carriedLife_ = element->gameObject().lifetime();
    Draw();
  }
}

bool FieldKeySelection::Cancel() {
  Element* held = carried();
  if (held == nullptr) {
    return false;
  }
  carried_ = nullptr;
  held->PutBack();
  Draw();
  return true;
}

bool FieldKeySelection::Delete() {
  Element* held = carried();
  if (held == nullptr) {
    return false;
  }
  carried_ = nullptr;
  held->Discard();
  Draw();
  return true;
}

// Unlike Cancel this does not redraw, so the mark, the highlight and the selected element stay as
// they were.
void FieldKeySelection::PutBackCarried() {
  if (Element* held = carried()) {
    carried_ = nullptr;
    held->PutBack();
  }
}

}  // namespace game
