#include <algorithm>
#include <array>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStates.h"

namespace game {

namespace {

// An element that stands packed on the field, so that the hand can point at it.
bool IsPackedOnField(const Element* e) {
  return e != nullptr && e->gameObject().activeInHierarchy() && e->box != BoxType::NONE &&
         e->startCell != nullptr && e->startCell->element == e;
}

}  // namespace

void TutorialStep02::Enter() {
  TutorialManager& m = tutorialManager();
  m.SetChestButtonInteractable(false);
  StartPointerPulse();
  m.SetCanvasEnabled(true);
  Listen(GameEvent::ELEMENT_UNBOXED, &TutorialStep02::CheckPair);
  Listen(GameEvent::SCREEN_RESIZED, &TutorialStep02::PutPointer);
  Listen(GameEvent::ELEMENT_CREATED, &TutorialStep02::PutPointer);
  Listen(GameEvent::ELEMENT_DESTROYED, &TutorialStep02::OnElementDestroyed);
  PutPointer();
  m.setTutorialText(TutorialManager::kOpenCrateTerm);
}

void TutorialStep02::Exit() {
  StopListening();
  TutorialManager& m = tutorialManager();
  m.SetChestButtonInteractable(true);
  KillSequence();
  m.disableTutorialText();
}

void TutorialStep02::PutPointer() {
  TutorialManager& m = tutorialManager();
  const Element* target = m.gameManager->lastCreatedElement;
  if (!IsPackedOnField(target)) {
    // The last chest has gone (opened and merged away, or its object went back to the pool):
    // point at a packed element that is still there, so the hand never points at nothing.
    target = nullptr;
    for (Cell* cell : m.fieldData->GetBusyCells()) {
      if (IsPackedOnField(cell->element)) {
        target = cell->element;
        break;
      }
    }
  }
  if (target == nullptr) {
    // Nothing left to open: the chest button is the way on.
    m.ChangeState<TutorialStep01>();
    return;
  }
  m.PointAtWorld(m.fieldDrawer->CellWorldPosition(target->startCell->position));
}

void TutorialStep02::CheckPair() {
  TutorialManager& m = tutorialManager();
  const std::vector<Element*> unboxed = m.fieldData->GetElements();
  // Families in the order they were first met, with their elements in walking order.
  std::vector<ElementType> order;
  std::array<std::vector<Element*>, 2> byFamily{};
  for (Element* e : unboxed) {
    const auto family = static_cast<size_t>(e->Type());
    if (family >= byFamily.size()) {
      continue;
    }
    if (byFamily[family].empty()) {
      order.push_back(e->Type());
    }
    byFamily[family].push_back(e);
  }
  for (ElementType family : order) {
    const auto& elements = byFamily[static_cast<size_t>(family)];
    if (elements.size() >= 2) {
      m.element1 = elements[0];
      m.element2 = elements[1];
      if (m.elementImage != nullptr && m.element1->spriteRenderer != nullptr) {
        m.elementImage->sprite = m.element1->spriteRenderer->sprite;
      }
      m.ChangeState<TutorialStep03>();
      return;
    }
  }
  m.ChangeState<TutorialStep01>();
}

void TutorialStep02::OnElementDestroyed() {
  tutorialManager().ChangeState<TutorialStep01>();
}

}  // namespace game
