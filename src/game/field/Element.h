#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/services/Haptics.h"
#include "game/core/GameEvent.h"
#include "game/field/BoxType.h"
#include "game/field/Drag.h"
#include "game/field/ElementType.h"
#include "game/ui/ProgramAnimation.h"

namespace engine {
class BoxCollider;
class Container;
class Sprite;
class SpriteLibrary;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class AudioManager;
class BoostManager;
class Cell;
class ElementDataManager;
class EventManager;
class FieldData;
class FieldDrawer;
class FXManager;
class GameManager;
class ProfitPopUp;
class ResourceManager;
class SaveLoad;
class SkinController;
class SoundFX;
class VibrationManager;

// One game piece on the field: shown packed (box, chest, bonus chest, cross-promotion chest) or
// as itself, unpacked by a tap, dragged to move, swap or merge with an equal piece into the next
// rank, paying income when its column's turn comes, falling onto the field when created.
//
// Element objects come from the element pool and go back to it by being deactivated; spawning
// and loading set them up. The element counts as standing on startCell; the cell's `element`
// points back at it.
//
// World mapping: the game manager's field grid turns field positions (row 0 at the top) into
// world cell centres and back, y negated on the way (InverseY).
class Element : public Drag {
 public:
  // Drawing order of the sprite.
  static constexpr int kRestingOrder = 4;
  static constexpr int kDraggedOrder = 5;
  static constexpr int kFallingOrder = 6;
  // Seconds of a move to a cell.
  static constexpr float kMoveTime = 0.15f;
  // A carried element hovers this part of a cell above the cell it is over, so that it shows as
  // held and the element it would merge or swap with still shows beneath it.
  static constexpr float kCarryLift = 0.3f;

  ElementId id{};
  BoxType box = BoxType::NONE;  // anything but NONE earns nothing, cannot be dragged or merged
  bool isFalling = false;       // from the start of the fall until it lands; earns nothing
  // The cell the element counts as standing on for moves, merges and destruction; set by
  // spawning and, from the world position, at the start of every drag.
  Cell* startCell = nullptr;
  // Set by loading for the elements it restores.
  bool spawnedOnStart = false;

  // Scene references on the element template. Animations and sounds are shared assets.
  ProfitPopUp* profitPopUp = nullptr;
  ProgramAnimation* wobbleAnimation = nullptr;
  ProgramAnimation* scaleUpAnimation = nullptr;
  ProgramAnimation* scaleDownAnimation = nullptr;
  ProgramAnimation* fallAnimation = nullptr;
  ProgramAnimation* jumpAnimation = nullptr;
  SoundFX* moveSound = nullptr;
  SoundFX* mergeSound = nullptr;
  SoundFX* chestDrop = nullptr;
  SoundFX* chestOpen = nullptr;
  SoundFX* destroyElement = nullptr;
  // Taken from the object when created.
  engine::SpriteRenderer* spriteRenderer = nullptr;

  // Injected, all required (an element lives only in the game scene, which binds them all):
  // never null once injected.
  ElementDataManager* elementDataManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  GameManager* gameManager = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  FieldData* fieldData = nullptr;
  SaveLoad* saveLoad = nullptr;
  FXManager* fxManager = nullptr;
  EventManager* eventManager = nullptr;
  AudioManager* audioManager = nullptr;
  VibrationManager* vibrationManager = nullptr;
  BoostManager* boostManager = nullptr;
  SkinController* skinController = nullptr;
  engine::SpriteLibrary* sprites = nullptr;

  void Inject(engine::Container& c) override;
  // Takes the sprite renderer and sizes the touch area from the skin (3 x 3 when the skin's
  // colliderSizeX is 0).
  void Awake() override;
  // Stops this element's tweens, so a pooled element handed out again is not moved by a run it
  // started before it left the field.
  void OnDisable() override;

  ElementType Type() const { return id.type; }
  // Does not update the sprite.
  void SetType(ElementType type) { id.type = type; }
  int32_t Index() const { return id.index; }
  // Updates the sprite.
  void SetIndex(int32_t index);
  BoxType Box() const { return box; }
  // Updates the sprite.
  void SetBox(BoxType value);

  // Income per payout before multipliers: b^e with b = 2.15 for Life and 2.05 for Inanimate,
  // e = i for rank i up to 10, i - 1 for 11 to 15 and i - 1.5 from 16.
  double Profit() const;
  static double ProfitOf(ElementId elementId);

  // Right after spawning: not draggable, falls onto its cell (drawing order 6), then lands.
  void Fall();
  // Unpacks: draggable and earning from now on.
  void Unbox();
  // What a tap does, by box kind (always plays the scale-down animation first).
  void Action();
  // One rank up, at most the family's last rank; records the merge and the unlock, and stores
  // the elements and the unlocks at once (a video's reward must not wait for the next merge to
  // survive a kill).
  void Evolution();
  // Becomes one rank above the family's highest element on the field; -1 and no change when the
  // family has no element above rank 0. Returns the new index. Stored at once, as Evolution.
  int EvolutionToMax();
  // The drop of a drag onto a cell: move, merge, swap or go back.
  void DragTo(Cell* secondCell);
  void MoveToCell(Cell* secondCell);
  void Swap(Cell* secondCell);
  void Merge(Cell* secondCell);
  // Moves to the cell's world centre in 0.15 seconds; then draggable again, callback, and
  // ELEMENT_MOVED.
  void AnimateMovement(Cell* destinationCell, std::function<void()> callback);
  // One payout, when the element's column pays.
  void GiveProfit();
  void DestroyElement();
  void ReturnToStartCell();
  // The cell under the element's world position, or null.
  Cell* GetCellByPosition() const;
  // The cell whose element is this one, or null when no cell holds it.
  Cell* OwnCell() const;
  // Shows the box art or, unpacked, the catalogue picture of the id.
  void UpdateSprite();

  // The two halves of a tap, for a pointer and for the keys alike; both are ignored while a
  // dialog is open. Press: the element becomes the selected one, grows, gives a selection haptic
  // and, unpacked, highlights its equals. Release: the highlight goes and Action runs.
  void Press();
  void Release();

  // Carrying by keys, the keyboard's drag. PickUp takes the element from the cell that holds it
  // as the start of a drag does, under the same conditions (unpacked, resting, not moving, no
  // other element dragged); false and nothing changed otherwise. While carried it is the scene's
  // dragged object, drawn above the others, and follows CarryOver from cell to cell.
  bool PickUp();
  void CarryOver(const Cell& cell);
  // Lets go over the cell with the outcome a drag's drop there has (DragTo: move, merge, swap,
  // or back to the start cell when refused).
  void PutDown(Cell* cell);
  // Lets go as a drag let go beside the field would: during the lessons back to the start cell;
  // rank 0 destroyed at once; a higher rank left where it is, with the destroy icon beside it,
  // for the destroy dialog (ASK_TO_DESTROY_ELEMENT) to decide.
  void Discard();
  // Lets go and goes back to the start cell.
  void PutBack();

  // Pointer input. A drag is taken only from an element resting on its cell and starts from the
  // cell that holds it; a drag that was not taken changes nothing when it ends.
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;

 private:
  // Evolution without the store: a merge stores everything itself on MERGE.
  void RiseOneRank();
  // Whether a drag or a carry may take the element now, and the cell it starts from.
  Cell* PickableFrom() const;
  // The end of a drag or a carry: DragTo over a cell of the field, the rules of a drop beside
  // it otherwise (null).
  void Drop(Cell* target);
  // Ends a carry: no longer the dragged object, back to its size and drawing order.
  void LetGo();
  void OnFallComplete();
  // The field position under the element's world position.
  engine::Vector3Int FieldPositionUnder() const;
  void SetSortingOrder(int order);
  void Haptic(engine::HapticKind kind);
  void PlaySound(SoundFX* fx);
  void Trigger(GameEvent gameEvent);
  void SaveElements();
  void Play(ProgramAnimation* animation);
  // The field's destroy icon, which the element carries while dragged; null without a drawer.
  engine::Transform* DestroyIcon() const;
  void ShowDestroyIcon(bool show);
  void DetachDestroyIcon();
  // The picture name for the current box and id; empty when there is none.
  std::string_view SpriteName() const;

  std::string shownSprite_{};
  bool moving_ = false;  // an AnimateMovement run is under way
  // The element's own transform as an animation target, worked out once: every payout plays the
  // wobble, and finding out what kind of target an object is costs a search of its components.
  AnimationTarget self_{};
  // Profit of profitId_, kept because every payout asks for it and the id rarely changes.
  mutable ElementId profitId_{};
  mutable double profit_ = 1.0;
};

}  // namespace game
