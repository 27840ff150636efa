/*
 * Turns game events and stored flags into requests for a lesson state, and holds what the states
 * share: the hand, the hint line, the canvas and the chest button. Inject has to run before Awake,
 * which registers its listeners on the injected event manager. An event only asks for a state;
 * once the machine has entered it, that state calls back here to point the hand and set the text.
 * PointAt and PointAtWorld store a target, and LateUpdate places the hand from it again.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/MessageBoxCrystalShop.h"
#include "game/tutorial/TutorialStates.h"
#include "game/ui/ChestButton.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxLevelUp.h"
#include "game/ui/MessageBoxNewElement.h"

namespace game {

void TutorialManager::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  gameManager = &c.Get<GameManager>();
  config = &c.Get<GameConfig>();
  fieldData = &c.Get<FieldData>();
  fieldDrawer = &c.Get<FieldDrawer>();
  crystalShop = &c.Get<CrystalShop>();
  elementDataManager = &c.Get<ElementDataManager>();
  resourceManager = &c.Get<ResourceManager>();
  dialogStack_ = &c.Get<DialogStack>();
}

void TutorialManager::Awake() {
  canvas = gameObject().GetComponent<engine::Canvas>();
  if (canvas != nullptr) {
    // Kept because SortCanvas overwrites the canvas's order and needs this value to return to.
    baseSortOrder_ = canvas->sortOrder;
  }
  camera_ = engine::Camera::Main(scene());
  // Inactive objects are searched as well, so a dialog that is switched off at creation is still
  // found.
  messageBoxNewElement = scene().FindObjectOfType<MessageBoxNewElement>(/*includeInactive=*/true);
  messageBoxLevelUp = scene().FindObjectOfType<MessageBoxLevelUp>(/*includeInactive=*/true);
  messageBoxCrystalShop = scene().FindObjectOfType<MessageBoxCrystalShop>(/*includeInactive=*/true);
  emptyLevelBuilt_ = ScopedListener(*eventManager, GameEvent::EMPTY_LEVEL_BUILT, this,
                                    &TutorialManager::OnEmptyLevelBuilt);
  loaded_ =
      ScopedListener(*eventManager, GameEvent::LOADNIG_COMPLETED, this, &TutorialManager::OnLoaded);
  shopAvailable_ = ScopedListener(*eventManager, GameEvent::CRYSTAL_SHOP_AVAILABLE, this,
                                  &TutorialManager::TutorialStep_04);
  resourceChanged_ = ScopedListener(*eventManager, GameEvent::RESOURCE_VALUE_CHANGED, this,
                                    &TutorialManager::OnBalanceChanged);
}

// If 200 payouts land in one frame, the first runs the check at once and the other 199 only ask
// for OnFrameEnd, which then sees the final balance. checkedFrame_ starts at -1, so the first
// change of a session is checked directly.
void TutorialManager::OnBalanceChanged() {
  const int frame = app().time().frameCount;
  if (frame != checkedFrame_) {
    checkedFrame_ = frame;
    TutorialStep_04();
    return;
  }
  RunAtFrameEnd(app().frameEnd());
}

// Each state gets a reference to this manager. Idle is the initial state, so no lesson shows until
// an event asks for one.
void TutorialManager::AddStates() {
  engine::StateMachine& m = machine();
  m.AddState<TutorialIdleState>(*this);
  m.AddState<TutorialStep01>(*this);
  m.AddState<TutorialStep02>(*this);
  m.AddState<TutorialStep03>(*this);
  m.AddState<TutorialStep04>(*this);
  m.AddState<TutorialStep05>(*this);
  m.SetInitialState<TutorialIdleState>();
}

void TutorialManager::OnEmptyLevelBuilt() {
  ChangeState<TutorialStep01>();
}

// The pending-change test matters on a new field: step 1 is requested but not yet entered there,
// so IsInState alone would let a second request through, and the machine would refuse it with an
// error.
void TutorialManager::OnLoaded() {
  // The first lessons were under way when the game last went: they start again on the stored
  // field. A new field has asked for step 1 already (EMPTY_LEVEL_BUILT).
  if (StoredInt(kTutorialCompleteKey) == 0 && !machine().hasPendingChange() &&
      !IsInState<TutorialStep01>()) {
    ChangeState<TutorialStep01>();
  }
  // A shop lesson that was left between its steps is not started: it starts again when its
  // condition next holds.
  if (StoredInt(kShopLessonStartedKey) == 1 && !IsShopTutorialComplete()) {
    StoreInt(kShopLessonStartedKey, 0);
  }
}

void TutorialManager::LateUpdate() {
  PlacePointer();
  SortCanvas();
}

// Works the order out from the base value each frame, so the canvas drops back by itself once the
// dialog closes. With base 5 and the dialog at 20 the canvas goes to 21; if another open dialog
// stands at 20 or higher, it stays at 5. A tie counts as covered.
void TutorialManager::SortCanvas() {
  if (canvas == nullptr) {
    return;
  }
  int order = baseSortOrder_;
  if (aboveDialog_ != nullptr && aboveDialog_->isVisible() && aboveDialog_->canvas != nullptr) {
    const int dialogOrder = aboveDialog_->canvas->sortOrder;
    bool topmost = true;
    for (const MessageBox* other : dialogStack_->open()) {
      if (other != aboveDialog_ && other->canvas != nullptr &&
          other->canvas->sortOrder >= dialogOrder) {
        topmost = false;
      }
    }
    if (topmost) {
      order = dialogOrder + 1;
    }
  }
  if (canvas->sortOrder != order) {
    canvas->sortOrder = order;
  }
}

void TutorialManager::SetButtonsEnabled(bool value) {
  for (const auto& button : buttonsToDisable) {
    if (engine::Button* b = button.get()) {
      // The button's whole object is switched, so a hidden button leaves the screen instead of
      // merely ignoring taps.
      b->gameObject().SetActive(value);
    }
  }
}

void TutorialManager::setTutorialText(const std::string& term) {
  if (tutorialLabel == nullptr) {
    return;
  }
  tutorialLabel->gameObject().SetActive(true);
  tutorialLabel->SetText(app().localization().Get(term));
}

void TutorialManager::disableTutorialText() {
  if (tutorialLabel != nullptr) {
    tutorialLabel->gameObject().SetActive(false);
  }
}

void TutorialManager::DisablePointer() {
  if (pointer != nullptr) {
    pointer->gameObject().SetActive(false);
  }
}

void TutorialManager::EnablePointer() {
  if (pointer != nullptr) {
    pointer->gameObject().SetActive(true);
  }
}

bool TutorialManager::IsShopTutorialComplete() const {
  return StoredInt(kShopLessonCompleteKey) == 1;
}

void TutorialManager::Destroy() {
  // The states hold a plain pointer to this manager, so they are removed before its object is
  // destroyed.
  machine().RemoveAllStates();
  scene().Destroy(gameObject());
}

// Runs on many balance changes, so the stored flag comes first: once the lesson has started, a
// call ends there without looking over the field. The tests up to the state check change nothing,
// so a failed condition can simply be tried again at the next event.
void TutorialManager::TutorialStep_04() {
  if (StoredInt(kShopLessonStartedKey) == 1) {
    return;
  }
  if (!fieldData->HasFreeCell()) {
    return;
  }
  // Both families must pass: highest ranks of 4 and 4 go on, while 4 and 3 stop here.
  if (elementDataManager->GetMaxUnlocked(ElementType::Inanimate) <= kShopLessonRank ||
      elementDataManager->GetMaxUnlocked(ElementType::Life) <= kShopLessonRank) {
    return;
  }
  // A dialog that was not found in the scene counts as not showing.
  if ((messageBoxNewElement != nullptr && messageBoxNewElement->isShow) ||
      (messageBoxLevelUp != nullptr && messageBoxLevelUp->isShow)) {
    return;
  }
  if (!dialogStack_->open().empty()) {
    return;
  }
  if (!crystalShop->ElementsCanPurchased()) {
    return;
  }
  if (IsInState<TutorialStep04>()) {
    return;
  }
  if (ChestButton* chest = chestButtonComponent()) {
    chest->SetEnabled(false);
  }
  // Stored at the request, not on entry: until the machine makes the change IsInState is still
  // false, and this flag stops further balance changes from asking again. It also lets OnLoaded
  // recognise a lesson cut short.
  StoreInt(kShopLessonStartedKey, 1);
  ChangeState<TutorialStep04>();
}

void TutorialManager::OnCrystalShopClosedUnfinished() {
  if (IsInState<TutorialStep04>() || IsInState<TutorialStep05>()) {
    ChangeState<TutorialIdleState>();
  }
}

std::string TutorialManager::CurrentStateName() {
  engine::State* current = machine().current();
  return current != nullptr ? current->Name() : std::string();
}

// Clears the world point first, because PlacePointer prefers it to a UI target. The weak reference
// to the object's lifetime shows when the target has been destroyed, so the raw pointer is not
// followed after that. A null target leaves the hand where it is.
void TutorialManager::PointAt(const engine::Transform* target) {
  pointerWorld_.reset();
  pointerTarget_ = target;
  pointerTargetLife_ = target != nullptr ? target->gameObject().lifetime() : std::weak_ptr<void>{};
  PlacePointer();
}

void TutorialManager::PointAtWorld(engine::Vector3 world) {
  pointerTarget_ = nullptr;
  pointerTargetLife_.reset();
  pointerWorld_ = world;
  PlacePointer();
}

// The canvas draws in screen pixels, so the hand's position needs no conversion. Without a hand
// the result is a default vector.
engine::Vector2 TutorialManager::pointerScreen() const {
  if (pointer == nullptr) {
    return {};
  }
  const engine::Vector3 p = pointer->position();
  return {p.x, p.y};
}

void TutorialManager::PlacePointer() {
  if (pointer == nullptr) {
    return;
  }
  if (pointerWorld_) {
    if (camera_ != nullptr && camera_->screen() != nullptr) {
      const engine::Vector2 s = camera_->WorldToScreenPoint(*pointerWorld_);
      pointer->SetPosition({s.x, s.y, pointer->position().z});
    }
    // Returns even when there is no camera or screen to convert with; the hand then keeps its last
    // place.
    return;
  }
  if (pointerTarget_ != nullptr && !pointerTargetLife_.expired()) {
    engine::Vector3 p = pointerTarget_->position();
    // A UI object with an area (a shop row) is pointed at in its middle, wherever its pivot is.
    if (const auto* rect = pointerTarget_->gameObject().GetComponent<engine::RectTransform>()) {
      // A row with its left edge at 100 and a width of 200 gives x = 200. An empty rectangle has
      // no middle to use, so the transform's own position stands.
      const engine::Rect r = rect->WorldRect();
      if (r.width > 0.0f && r.height > 0.0f) {
        p = {r.x + r.width * 0.5f, r.y + r.height * 0.5f, p.z};
      }
    }
    // Only x and y follow the target; the hand keeps its own depth.
    pointer->SetPosition({p.x, p.y, pointer->position().z});
  }
}

void TutorialManager::SetCanvasEnabled(bool value) {
  if (canvas != nullptr) {
    canvas->SetEnabled(value);
  }
}

ChestButton* TutorialManager::chestButtonComponent() const {
  return chestButton != nullptr ? chestButton->gameObject().GetComponent<ChestButton>() : nullptr;
}

// Sets the engine button's flag, which is separate from the ChestButton component that
// TutorialStep_04 switches off.
void TutorialManager::SetChestButtonInteractable(bool value) {
  if (chestButton != nullptr) {
    chestButton->interactable = value;
  }
}

int32_t TutorialManager::StoredInt(const char* key) const {
  return app().store().GetInt(key, 0);
}

void TutorialManager::StoreInt(const char* key, int32_t value) {
  app().store().SetInt(key, value);
}

void TutorialManager::Raise(GameEvent gameEvent) {
  eventManager->TriggerEvent(gameEvent);
}

}  // namespace game
