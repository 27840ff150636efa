/*
 * Loops the hand from one element of the pair to the other until a merge or a loss ends the
 * lesson. The pair is read from the manager, where step 2 puts it before requesting this state. A
 * move or a resize rebuilds the loop from the elements' present cells. A merge leads to idle and a
 * destroyed element back to step 1, and both ways pass through Exit, which stores the completion.
 */
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/FieldDrawer.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStates.h"

namespace game {

namespace {

constexpr float kPressedScale = 0.85f;
constexpr float kPressTime = 0.05f;

}  // namespace

void TutorialStep03::Enter() {
  TutorialManager& m = tutorialManager();
  m.SetChestButtonInteractable(false);
  if (m.circle != nullptr) {
    // Scale zero hides the circle without switching its object off; the pulse of the other steps
    // scales it up again.
    m.circle->transform().localScale = {0.0f, 0.0f, 1.0f};
  }
  if (m.elementImage != nullptr) {
    m.elementImage->gameObject().SetActive(true);
  }
  StartMergeSequence();
  Listen(GameEvent::SCREEN_RESIZED, &TutorialStep03::StartMergeSequence);
  Listen(GameEvent::ELEMENT_MOVED, &TutorialStep03::StartMergeSequence);
  Listen(GameEvent::ELEMENT_DESTROYED, &TutorialStep03::OnElementDestroyed);
  Listen(GameEvent::MERGE, &TutorialStep03::OnMerge);
  m.setTutorialText(TutorialManager::kMergeTerm);
}

void TutorialStep03::Exit() {
  StopListening();
  TutorialManager& m = tutorialManager();
  if (m.elementImage != nullptr) {
    m.elementImage->gameObject().SetActive(false);
  }
  KillSequence();
  m.disableTutorialText();
  // Leaving the merge lesson completes the tutorial whatever comes next; a lesson repeated after
  // one of the pair went does not complete it a second time (the banner and analytics hear of it
  // once).
  const bool completedBefore = m.StoredInt(TutorialManager::kTutorialCompleteKey) == 1;
  // Stored before the event is raised, so its listeners already read 1.
  m.StoreInt(TutorialManager::kTutorialCompleteKey, 1);
  if (!completedBefore) {
    m.Raise(GameEvent::TUTORIAL_COMPLETED);
  }
}

void TutorialStep03::StartMergeSequence() {
  KillSequence();
  TutorialManager& m = tutorialManager();
  if (m.pointer == nullptr || m.element1 == nullptr || m.element2 == nullptr) {
    return;
  }
  const Cell* c1 = m.element1->GetCellByPosition();
  const Cell* c2 = m.element2->GetCellByPosition();
  if (c1 == nullptr || c2 == nullptr) {
    return;
  }
  const engine::Vector3 p1 = m.fieldDrawer->CellWorldPosition(c1->position);
  const engine::Vector3 p2 = m.fieldDrawer->CellWorldPosition(c2->position);

  engine::TweenManager& tweens = m.app().tweens();
  TutorialManager* manager = &m;
  // The tween moves a world point, not the hand itself, so PlacePointer can keep the hand over the
  // field while the camera glides.
  auto at = [manager] { return manager->pointerWorld().value_or(engine::Vector3{}); };
  auto moveTo = [manager](engine::Vector3 world) { manager->PointAtWorld(world); };
  const engine::GameObject& owner = m.gameObject();

  // Gives the manager a world point before the tweens read one; otherwise the fallback of a zero
  // vector could be their start.
  m.PointAtWorld(p1);
  engine::SequenceHandle s = tweens.Sequence();
  // This zero-length move puts the hand back on the first cell at every restart. A round lasts
  // 0.05 + 1.5 + 0.05 = 1.6 seconds.
  s.Append(tweens.To(at, moveTo, p1, 0.0f).SetLink(owner));
  s.Append(tweens.Scale(*m.pointer, kPressedScale, kPressTime));
  s.Append(tweens.To(at, moveTo, p2, kSlideTime).SetLink(owner));
  s.Append(tweens.Scale(*m.pointer, 1.0f, kPressTime));
  s.SetLoops(-1, engine::LoopType::Restart);
  pointerSequence = s;
}

void TutorialStep03::OnElementDestroyed() {
  tutorialManager().ChangeState<TutorialStep01>();
}

void TutorialStep03::OnMerge() {
  // The save is requested at once, while the completion flag is stored later, in Exit, when the
  // machine makes the change.
  tutorialManager().Raise(GameEvent::SAVE_FIELD);
  tutorialManager().ChangeState<TutorialIdleState>();
}

}  // namespace game
