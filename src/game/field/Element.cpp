/*
 * Runs a single piece on the field: its look, its income, its taps and what happens when it is
 * dropped. Pointer drags and key carrying share the same rules: PickableFrom decides whether the
 * piece may be lifted, and DragTo or Drop turns the place it is let go into a move, swap, merge,
 * return or removal. The cells' element pointers say where a piece stands, while startCell only
 * remembers where the last drag began. Movement is animated after the cells have been updated, so
 * the data is ahead of the picture until the tween ends.
 */
#include "game/field/Element.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/economy/BoostManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cell.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FXManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/field/ProfitPopUp.h"
#include "game/persistence/SaveLoad.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/ui/ProgramAnimation.h"
#include "game/ui/SkinController.h"

namespace game {

namespace {

constexpr float kDefaultColliderSize = 3.0f;
constexpr const char* kTutorialCompleteKey = "tutorial_complete";

bool IsOrdinary(CellType type) {
  return type == CellType::Ground || type == CellType::Grass;
}

}  // namespace

void Element::Inject(engine::Container& c) {
  Drag::Inject(c);
  elementDataManager = &c.Get<ElementDataManager>();
  resourceManager = &c.Get<ResourceManager>();
  gameManager = &c.Get<GameManager>();
  fieldData = &c.Get<FieldData>();
  fxManager = &c.Get<FXManager>();
  eventManager = &c.Get<EventManager>();
  vibrationManager = &c.Get<VibrationManager>();
  boostManager = &c.Get<BoostManager>();
  skinController = &c.Get<SkinController>();
  audioManager = &c.Get<AudioManager>();
  sprites = &c.Get<engine::SpriteLibrary>();
  fieldDrawer = &c.Get<FieldDrawer>();
  saveLoad = &c.Get<SaveLoad>();
}

void Element::Awake() {
  self_ = AnimationTarget(&transform());
  spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
  if (auto* collider = gameObject().GetComponent<engine::BoxCollider>()) {
    const SkinContainer* skin = skinController->currentSkin;
    // Only the x size decides: a skin with zero there, or no skin at all, gets the default square.
    if (skin != nullptr && skin->colliderSizeX != 0.0f) {
      collider->size = {skin->colliderSizeX, skin->colliderSizeY};
    } else {
      collider->size = {kDefaultColliderSize, kDefaultColliderSize};
    }
  }
}

void Element::OnDisable() {
  Drag::OnDisable();
  // The move's completion normally clears moving_. It is cleared by hand here because, left set,
  // it would alone be enough for PickableFrom to refuse the element later.
  app().tweens().KillTweensOf(&transform());
  moving_ = false;
}

void Element::SetIndex(int32_t index) {
  id.index = index;
  UpdateSprite();
}

void Element::SetBox(BoxType value) {
  box = value;
  UpdateSprite();
}

double Element::Profit() const {
  // The cached value is tied to the id it was computed for, so code that changes the rank or type
  // need not reset it; the next call notices and computes again.
  if (!(profitId_ == id)) {
    profit_ = ProfitOf(id);
    profitId_ = id;
  }
  return profit_;
}

// Rank 0 earns 1, and each rank multiplies by the base except at two steps where the exponent is
// held back. Rank 10 uses exponent 10 and so does rank 11; rank 15 uses 14 and rank 16 uses 14.5.
// For a type other than Life, rank 3 earns 2.05 cubed, about 8.62.
double Element::ProfitOf(ElementId elementId) {
  const double base = elementId.type == ElementType::Life ? 2.15 : 2.05;
  const int32_t i = elementId.index;
  double e = static_cast<double>(i);
  if (i >= 16) {
    e = static_cast<double>(i) - 1.5;
  } else if (i >= 11) {
    e = static_cast<double>(i) - 1.0;
  }
  return std::pow(base, e);
}

// Packing hides the rank: a packed element shows the skin's picture for its box, and only an
// unpacked one looks up its own. A missing skin or data item gives an empty name. The result is a
// view of text owned elsewhere, which is why UpdateSprite copies it before keeping it.
std::string_view Element::SpriteName() const {
  const SkinContainer* skin = skinController->currentSkin;
  switch (box) {
    case BoxType::BOX:
      return skin ? std::string_view(skin->boxSprite) : std::string_view();
    case BoxType::CHEST:
      return skin ? std::string_view(skin->chestSprite) : std::string_view();
    case BoxType::BONUS_CHEST:
      return skin ? std::string_view(skin->bonusChestSprite) : std::string_view();
    case BoxType::CROSS_PROMO_CHEST:
      return skin ? std::string_view(skin->crossPromoChestSprite) : std::string_view();
    case BoxType::NONE:
      break;
  }
  const ElementDataItem* item = elementDataManager->GetElementData(id);
  return item ? std::string_view(item->sprite) : std::string_view();
}

void Element::UpdateSprite() {
  if (spriteRenderer == nullptr) {
    return;
  }
  const std::string_view name = SpriteName();
  // The same name is skipped only if its sprite is really there; a name whose sprite came back
  // null is asked for again on the next update.
  if (name == shownSprite_ && (spriteRenderer->sprite != nullptr || name.empty())) {
    return;
  }
  shownSprite_.assign(name);
  spriteRenderer->sprite = sprites->Get(name);
}

void Element::SetSortingOrder(int order) {
  if (spriteRenderer != nullptr) {
    spriteRenderer->sortingOrder = order;
  }
}

void Element::Haptic(engine::HapticKind kind) {
  vibrationManager->Haptic(kind);
}

void Element::PlaySound(SoundFX* fx) {
  audioManager->PlaySoundFX(fx);
}

void Element::Trigger(GameEvent gameEvent) {
  eventManager->TriggerEvent(gameEvent);
}

void Element::SaveElements() {
  saveLoad->SaveElements();
}

engine::Transform* Element::DestroyIcon() const {
  return fieldDrawer->destroyIconTransform;
}

void Element::ShowDestroyIcon(bool show) {
  if (fieldDrawer->destroyIconSpriteRenderer == nullptr) {
    return;
  }
  fieldDrawer->destroyIconSpriteRenderer->SetEnabled(show);
  if (show && fieldDrawer->destroyIconTransform != nullptr) {
    fieldDrawer->destroyIconTransform->localScale = engine::Vector3::One();
  }
}

void Element::DetachDestroyIcon() {
  engine::Transform* icon = DestroyIcon();
  // There is one icon for the whole field, so an element lets go of it only if it is its own child
  // at the moment.
  if (icon == nullptr || icon->parent() != &transform()) {
    return;
  }
  // Left where the element was let go: a dropped element waiting for the destroy question
  // keeps the icon beside it.
  const engine::Vector3 at = icon->position();
  icon->gameObject().SetParent(nullptr);
  icon->SetPosition(at);
}

void Element::Play(ProgramAnimation* animation) {
  if (animation != nullptr) {
    // Before Awake has filled self_, a target is made on the spot from the transform.
    animation->Play(self_.transform() != nullptr ? self_ : AnimationTarget(&transform()));
  }
}

// ---- Spawning and unpacking ----

void Element::Fall() {
  // Landing does not turn dragging back on; for a packed element that is left to Unbox.
  dragEnabled = false;
  isFalling = true;
  if (fallAnimation != nullptr) {
    // Set before Play, so that even an animation that finishes at once reports its landing.
    fallAnimation->OnComplete = [this] { OnFallComplete(); };
    Play(fallAnimation);
  }
  PlaySound(chestDrop);
  SetSortingOrder(kFallingOrder);
  if (fallAnimation == nullptr) {
    // Without a fall to wait for, the element is on its cell already.
    OnFallComplete();
  }
}

void Element::OnFallComplete() {
  isFalling = false;
  Haptic(engine::HapticKind::HeavyImpact);
  SetSortingOrder(kRestingOrder);
  Trigger(GameEvent::CHEST_LANDED);
}

// The box and dragEnabled change before the save and the event, so both meet an element that is
// already unpacked.
void Element::Unbox() {
  SetBox(BoxType::NONE);
  Haptic(engine::HapticKind::Success);
  dragEnabled = true;
  SaveElements();
  PlaySound(chestOpen);
  Trigger(GameEvent::ELEMENT_UNBOXED);
}

void Element::Action() {
  // Comes before the switch because Press scaled the element up whatever its packing, and this
  // brings it back down.
  Play(scaleDownAnimation);
  switch (box) {
    case BoxType::BOX:
    case BoxType::CHEST:
      Unbox();
      break;
    case BoxType::BONUS_CHEST:
      Trigger(GameEvent::BONUS_CHEST_OPENED);
      break;
    case BoxType::CROSS_PROMO_CHEST:
      // Listeners are told while the box is still the cross-promo one. Afterwards it becomes a
      // bonus chest, so a further tap is needed to raise BONUS_CHEST_OPENED.
      Trigger(GameEvent::CROSS_PROMO_CHEST_OPENED);
      SetBox(BoxType::BONUS_CHEST);
      break;
    case BoxType::NONE:
      break;
  }
}

// ---- Ranks ----

void Element::Evolution() {
  // Merge calls RiseOneRank without this wrapper, since DragTo saves the elements once the whole
  // drop is done.
  RiseOneRank();
  saveLoad->SaveMaxUnlocked();
  SaveElements();
}

void Element::RiseOneRank() {
  const int32_t count = elementDataManager->GetElementsCount(id.type);
  // In 64 bits: a rank at the top of the range must not wrap to the bottom.
  int64_t next = int64_t{id.index} + 1;
  // With 20 ranks the last index is 19, and an element already there stays at 19. A count of zero
  // sets no such limit, and only the 32-bit range below holds the rank.
  if (count > 0) {
    next = std::min<int64_t>(next, count - 1);
  }
  id.index = static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
  elementDataManager->lastMerge = id;
  elementDataManager->SetMaxUnlocked(id);
  UpdateSprite();
  Play(wobbleAnimation);
}

// Jumps to one rank above the best element of the same type on the field, whatever this one's own
// rank: with a best of 7, a rank 2 becomes 8, capped at the last rank. Returns the new rank, or -1
// with nothing changed when the field has no element of the type.
int Element::EvolutionToMax() {
  const Element* highest = fieldData->GetMaximumElementOfType(id.type);
  if (highest == nullptr) {
    return -1;
  }
  const int32_t count = elementDataManager->GetElementsCount(id.type);
  int64_t next = int64_t{highest->id.index} + 1;
  if (count > 0) {
    next = std::min<int64_t>(next, count - 1);
  }
  id.index = static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
  elementDataManager->lastMerge = id;
  elementDataManager->SetMaxUnlocked(id);
  UpdateSprite();
  Play(wobbleAnimation);
  saveLoad->SaveMaxUnlocked();
  SaveElements();
  return id.index;
}

// ---- Income ----

void Element::GiveProfit() {
  if (isFalling) {
    return;
  }
  // A packed element only hops, and no resource is added.
  if (box != BoxType::NONE) {
    Play(jumpAnimation);
    return;
  }
  const int32_t multiplier = boostManager->TotalMultiplier();
  const double amount = Profit() * static_cast<double>(multiplier);
  resourceManager->AddResourceValue(id.type, amount);
  // The field's rate is handed to the pop-up and the wobble before they start, so that this very
  // run uses it.
  const float rate = fieldData->motionRate;
  if (profitPopUp != nullptr) {
    profitPopUp->rate = rate;
    profitPopUp->Show(id.type, amount);
  }
  if (wobbleAnimation != nullptr) {
    wobbleAnimation->rate = rate;
  }
  Play(wobbleAnimation);
}

// ---- Moves ----

engine::Vector3Int Element::FieldPositionUnder() const {
  return gameManager->FieldPositionAt(transform().position());
}

Cell* Element::OwnCell() const {
  if (startCell != nullptr && startCell->element == this) {
    return startCell;
  }
  // Moves and swaps leave startCell where the drag began, so the element may stand elsewhere.
  for (const FieldData::Row& row : fieldData->rows) {
    for (const auto& cell : row) {
      if (cell->element == this) {
        return cell.get();
      }
    }
  }
  return nullptr;
}

Cell* Element::GetCellByPosition() const {
  return fieldData->GetCell(FieldPositionUnder());
}

// Decides a drop by what the cell holds. An empty cell or the element's own takes a move; an
// unpacked element with the same type and rank merges, and one that differs swaps. Everything
// else, such as a packed element or a cell that is neither Ground nor Grass, sends the element
// back to startCell. Each outcome ends in one save.
void Element::DragTo(Cell* secondCell) {
  if (secondCell != nullptr && IsOrdinary(secondCell->type)) {
    Element* other = secondCell->element;
    if (other == nullptr || other == this) {
      MoveToCell(secondCell);
      SaveElements();
      return;
    }
    if (other->box == BoxType::NONE) {
      if (other->id == id) {
        // The cells' state after this call: the element that was already there stays and rises a
        // rank, and the dropped one is switched off.
        Merge(secondCell);
        fxManager->ShowMergeFX(secondCell->position);
      } else {
        Swap(secondCell);
      }
      SaveElements();
      return;
    }
  }
  if (startCell != nullptr) {
    MoveToCell(startCell);
  }
  SaveElements();
}

void Element::MoveToCell(Cell* secondCell) {
  if (secondCell == nullptr) {
    return;
  }
  // The old cell is emptied only if it still holds this element, as another may have taken it
  // since. It must come before the assignment below: when returning to startCell both are the same
  // cell, and the other order would leave it empty.
  if (startCell != nullptr && startCell->element == this) {
    startCell->element = nullptr;
  }
  secondCell->element = this;
  // Stays off until the tween in AnimateMovement ends and turns it on again.
  dragEnabled = false;
  AnimateMovement(secondCell, nullptr);
  PlaySound(moveSound);
}

void Element::Swap(Cell* secondCell) {
  Element* other = secondCell ? secondCell->element : nullptr;
  if (other == nullptr || startCell == nullptr) {
    return;  // nothing to exchange with, or no cell to hand the other element
  }
  AnimateMovement(secondCell, nullptr);
  other->AnimateMovement(startCell, nullptr);
  // Works because PickableFrom supplied the cell that really holds this element as startCell. Both
  // cells are written here, so neither element is lost or held twice.
  startCell->element = other;
  secondCell->element = this;
  PlaySound(moveSound);
}

// Slides the element to the cell without touching the cells' pointers; the caller updates those. A
// null cell returns at once, and the callback is then not run.
void Element::AnimateMovement(Cell* destinationCell, std::function<void()> callback) {
  if (destinationCell == nullptr) {
    return;
  }
  const engine::Vector3 target = gameManager->CellWorldPosition(destinationCell->position);
  moving_ = true;
  app()
      .tweens()
      .Move(transform(), target, kMoveTime)
      .OnComplete([this, callback = std::move(callback)] {
        // The element is marked as resting before the callback and the event, so code they reach
        // may pick it up or move it again.
        moving_ = false;
        dragEnabled = true;
        ShowDestroyIcon(false);
        if (callback) {
          callback();
        }
        Trigger(GameEvent::ELEMENT_MOVED);
      });
}

// The element on secondCell takes the rank, and this one leaves its cell and is switched off. That
// the two match is checked by DragTo, not here.
void Element::Merge(Cell* secondCell) {
  if (secondCell != nullptr && secondCell->element != nullptr) {
    secondCell->element->RiseOneRank();
  }
  PlaySound(mergeSound);
  gameObject().SetActive(false);
  if (startCell != nullptr && startCell->element == this) {
    startCell->element = nullptr;
  }
  Haptic(engine::HapticKind::Success);
  Trigger(GameEvent::MERGE);
}

void Element::DestroyElement() {
  ShowDestroyIcon(false);
  PlaySound(destroyElement);
  // The cell is cleared before SaveElements below, so the save finds a field that no longer holds
  // this element.
  if (startCell != nullptr && startCell->element == this) {
    startCell->element = nullptr;
  }
  gameObject().SetActive(false);
  // Stored at once like every other move: otherwise the element would come back after a crash.
  SaveElements();
  Trigger(GameEvent::ELEMENT_DESTROYED);
}

void Element::ReturnToStartCell() {
  if (startCell != nullptr) {
    MoveToCell(startCell);
  }
}

// ---- Taps ----

void Element::Press() {
  if (gameManager->lockElementClicks) {
    return;
  }
  gameManager->SetSelectedElement(this);
  Play(scaleUpAnimation);
  Haptic(engine::HapticKind::Selection);
  // Packed elements do not merge, so there are no partners to point out.
  if (box == BoxType::NONE) {
    fieldDrawer->HighlightSimilarElements(OwnCell());
  }
}

void Element::Release() {
  if (gameManager->lockElementClicks) {
    return;
  }
  fieldDrawer->ClearSimilarHighlight();
  Action();
}

// ---- Drops ----

Cell* Element::PickableFrom() const {
  // An element on its way to a cell (falling, moving, swapping) is not over the cell it stands
  // on, so the cell under it would be the wrong start cell: it is picked up only once it rests.
  // The drag starts from the cell that holds the element, not the one under it: an element left
  // beside the field waiting for the destroy question has no cell under it, and a drag from
  // there would leave its own cell still pointing at it after the drop.
  Cell* own = OwnCell();
  const bool takes =
      dragEnabled && draggedItem() == nullptr && !isFalling && !moving_ && own != nullptr;
  return takes ? own : nullptr;
}

// Over an existing cell this is an ordinary drop. Beside the field the outcome depends on
// progress: before the tutorial is complete the element goes back, afterwards a rank above 0 only
// raises the question, and rank 0 is removed without asking. While the question is open the
// element keeps its cell, which is what lets it be picked up or returned.
void Element::Drop(Cell* target) {
  if (target != nullptr && fieldData->CellExists(target->position)) {
    DragTo(target);
  } else if (app().store().GetInt(kTutorialCompleteKey, 0) != 1) {
    ReturnToStartCell();
  } else if (id.index > 0) {
    Trigger(GameEvent::ASK_TO_DESTROY_ELEMENT);
  } else {
    DestroyElement();
  }
}

// ---- Carrying by keys ----

bool Element::PickUp() {
  if (box != BoxType::NONE || gameManager->lockElementClicks) {
    return false;
  }
  Cell* from = PickableFrom();
  if (from == nullptr) {
    return false;
  }
  // The later steps lean on these two: PutBack and a refused drop return to startCell, and
  // CarryOver keeps the depth from startPosition. They must be set before the first CarryOver.
  startCell = from;
  startPosition = transform().position();
  dragState->SetDraggedItem(&gameObject());
  SetSortingOrder(kDraggedOrder);
  gameManager->SetSelectedElement(this);
  Play(scaleUpAnimation);
  Haptic(engine::HapticKind::Selection);
  CarryOver(*from);
  return true;
}

void Element::CarryOver(const Cell& cell) {
  if (!IsDragged()) {
    return;
  }
  engine::Vector3 at = gameManager->CellWorldPosition(cell.position);
  // Rows count downwards: the row above is one cell higher in the world.
  const engine::Vector3 above =
      gameManager->CellWorldPosition({cell.position.x, cell.position.y - 1, 0});
  // The lift is a share of the distance between two rows, so it grows with the cells: rows 2 units
  // apart and a share of 0.25 would raise the element by 0.5. In the top row this measures against
  // row -1, which need not exist as a cell.
  at.y += (above.y - at.y) * kCarryLift;
  at.z = startPosition.z;
  transform().SetPosition(at);
}

// Undoes what PickUp changed: the drag, the drawing order and the scale. It leaves the cells
// alone, so each caller must go on to settle where the element ends up.
void Element::LetGo() {
  if (IsDragged()) {
    dragState->SetDraggedItem(nullptr);
  }
  SetSortingOrder(kRestingOrder);
  Play(scaleDownAnimation);
}

void Element::PutDown(Cell* cell) {
  if (!IsDragged()) {
    return;
  }
  LetGo();
  // Over any cell of the field: DragTo itself sends the element back from a cell that takes none
  // (the pay cell, a cell being bought).
  if (cell != nullptr) {
    DragTo(cell);
  } else {
    ReturnToStartCell();
    // ReturnToStartCell does not save by itself, unlike DragTo in the other branch.
    SaveElements();
  }
}

void Element::Discard() {
  if (!IsDragged()) {
    return;
  }
  LetGo();
  if (engine::Transform* icon = DestroyIcon()) {
    // Beside the element, where a drag beside the field leaves it.
    icon->gameObject().SetParent(nullptr);
    icon->SetPosition(transform().position());
    ShowDestroyIcon(true);
  }
  // No cell means beside the field, so keys get the same return, question or removal as a pointer
  // drop there.
  Drop(nullptr);
}

void Element::PutBack() {
  if (!IsDragged()) {
    return;
  }
  LetGo();
  // No save is needed: the element's cell held it throughout the carry and still does.
  ReturnToStartCell();
}

// ---- Pointer input ----

void Element::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
  Press();
}

void Element::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
  Release();
}

void Element::OnBeginDrag(const engine::PointerEventData& eventData) {
  Cell* own = PickableFrom();
  // startCell changes only when the element can really be lifted, so a refused drag keeps the
  // earlier one.
  if (own != nullptr) {
    startCell = own;
  }
  SetSortingOrder(kDraggedOrder);
  if (own == nullptr) {
    // The base method writes this line for accepted drags; a refused one never gets there, so it
    // is written here.
    engine::Log::Info("DRAG START");
    return;
  }
  Drag::OnBeginDrag(eventData);
  if (engine::Transform* icon = DestroyIcon()) {
    // As a child at local zero, the icon travels with the element without being moved on each drag
    // event.
    icon->gameObject().SetParent(&gameObject());
    icon->localPosition = {};
    icon->localScale = engine::Vector3::One();
  }
}

void Element::OnDrag(const engine::PointerEventData& eventData) {
  if (!IsDragged()) {
    return;
  }
  const engine::Vector3Int under = FieldPositionUnder();
  // The selection mark and the destroy icon exclude each other: over a cell the mark shows where
  // the element would land, beside the field the icon takes its place.
  if (fieldData->CellExists(under)) {
    ShowDestroyIcon(false);
    fieldDrawer->DrawSelection(under);
  } else {
    fieldDrawer->HideSelection();
    ShowDestroyIcon(true);
  }
  Drag::OnDrag(eventData);
}

void Element::OnEndDrag(const engine::PointerEventData& eventData) {
  // Done before anything else because Drop may switch this element off, and the shared icon should
  // not still be its child then.
  DetachDestroyIcon();
  if (box != BoxType::NONE || !IsDragged()) {
    // A refused drag (a packed element, or one still moving) changes nothing on the field;
    // acting on it would move an element its cells no longer agree on.
    SetSortingOrder(isFalling ? kFallingOrder : kRestingOrder);
    Drag::OnEndDrag(eventData);
    return;
  }
  fieldDrawer->HideSelection();
  SetSortingOrder(kRestingOrder);
  // The cell is looked up from where the element is now, so this has to run before any move
  // starts. The drag itself is released last, after the drop is settled.
  Drop(GetCellByPosition());
  Drag::OnEndDrag(eventData);
}

}  // namespace game
