#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameEndQueue.h"
#include "engine/core/Math.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/ComponentRef.h"
#include "game/core/EventManager.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class Container;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ChestButton;
class CrystalShop;
class DialogStack;
class Element;
class ElementDataManager;
class FieldData;
class FieldDrawer;
class GameManager;
class MessageBox;
class MessageBoxCrystalShop;
class MessageBoxLevelUp;
class MessageBoxNewElement;
class ResourceManager;
struct GameConfig;

// The lessons for new players, on a state machine: fill the chest button by tapping it (step 1),
// open the chest that lands (step 2), merge two equal elements (step 3); later, once both
// families have reached rank index 4 and something in the crystal shop is affordable, open the
// shop (step 4) and buy an element there (step 5). While a step runs the other HUD buttons are
// hidden, the chest button is driven from here, and a pointing hand with a pulsing circle and a
// one-line hint sit on the tutorial's own canvas, above the HUD and below every dialog: a dialog
// on screen covers the lesson, but for the crystal shop while step 5 points into it (and while no
// other dialog stands above it).
//
// Life: the manager sits on the tutorial canvas's object, found among active objects by the
// composition. It listens for EMPTY_LEVEL_BUILT (step 1), LOADNIG_COMPLETED, CRYSTAL_SHOP_AVAILABLE
// and RESOURCE_VALUE_CHANGED (the shop lesson's start condition) from creation. Its states are
// added when it starts, which is before the game manager loads progress (the game manager starts
// last), so the step 1 request of a fresh installation is never refused. Every change takes
// effect on the machine's next frame update: exit, then entry.
//
// Lessons left unfinished start again. The first lessons are under way from the new field until
// the merge lesson ends ("tutorial_complete" 0, kept by loading a stored field): a game loaded so
// enters step 1 on its stored field. A shop lesson started ("tutorial04" 1) and not complete
// ("tutorial05" not 1) when the game went (a quit or a kill in step 4 or 5) is cleared at load,
// so its start condition is checked again from the next balance change.
//
// Pointing: the hand points either at a UI object (the chest button's and shop button's pointer
// targets, a shop row) or at a point of the world (a field cell). The canvas draws in screen
// pixels and the camera may glide, so the hand is placed on its target again every frame; a
// target that has gone leaves the hand where it was.
class TutorialManager : public engine::StateMachineComponent, private engine::FrameEndTask {
 public:
  // Terms of the hint line.
  static constexpr const char* kTapTerm = "tutorial_taptaptap";
  static constexpr const char* kOpenCrateTerm = "tutorial_open_crate";
  static constexpr const char* kMergeTerm = "tutorial_merge_similar";
  // Stored integers.
  static constexpr const char* kTutorialCompleteKey = "tutorial_complete";
  static constexpr const char* kShopLessonStartedKey = "tutorial04";
  static constexpr const char* kShopLessonCompleteKey = "tutorial05";
  // The shop lesson starts once both families have an unlocked rank index above this.
  static constexpr int kShopLessonRank = 3;

  // Scene references.
  engine::Transform* pointer = nullptr;   // the pointing hand (its pivot is the fingertip)
  engine::Image* circle = nullptr;        // the pulsing circle drawn with the hand
  engine::Image* elementImage = nullptr;  // the element to merge, shown in step 3
  engine::Button* chestButton = nullptr;  // the chest button of the HUD
  engine::Transform* chestButtonPosition = nullptr;
  engine::Transform* crystalShopButtonPosition = nullptr;  // null until the shop button exists
  // HUD buttons hidden while a step runs; empty or destroyed entries are skipped. Never the chest
  // or crystal shop button: steps 1 and 4 point at them.
  std::vector<engine::ComponentRef<engine::Button>> buttonsToDisable{};
  engine::Text* tutorialLabel = nullptr;  // the hint line, optional

  engine::Canvas* canvas = nullptr;                        // its own, taken when created
  MessageBoxCrystalShop* messageBoxCrystalShop = nullptr;  // the shop step 5 points into
  // The dialogs the shop lesson waits for; found in the scene when created, either may be absent.
  const MessageBoxNewElement* messageBoxNewElement = nullptr;
  const MessageBoxLevelUp* messageBoxLevelUp = nullptr;
  // The pair chosen for the merge lesson.
  Element* element1 = nullptr;
  Element* element2 = nullptr;

  // Injected, required (the game scene binds them all): never null once injected.
  EventManager* eventManager = nullptr;
  GameManager* gameManager = nullptr;
  GameConfig* config = nullptr;
  FieldData* fieldData = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  CrystalShop* crystalShop = nullptr;
  ElementDataManager* elementDataManager = nullptr;
  ResourceManager* resourceManager = nullptr;

  void Inject(engine::Container& c) override;
  // Takes the canvas, the camera and the dialogs and starts listening for the three events heard
  // from creation.
  void Awake() override;
  // Places the hand on its target, after the frame's moves and the camera's glide, and sorts the
  // canvas under or over the dialogs on screen.
  void LateUpdate() override;

  // Shows (true) or hides every non-empty entry of buttonsToDisable.
  void SetButtonsEnabled(bool value);
  // Shows the localised term on the hint line, when there is one.
  void setTutorialText(const std::string& term);
  void disableTutorialText();
  // Hides and shows the hand, for the dialogs that open over a step.
  void DisablePointer();
  void EnablePointer();
  // Stored "tutorial05" is 1 (a string or another number reads as not complete).
  bool IsShopTutorialComplete() const;
  // Removes every state and destroys the manager's object.
  void Destroy();
  // From now on the canvas draws just above this dialog's while the dialog is open and no other
  // open dialog stands above it (the shop step 5 points into); null: below every dialog.
  void DrawAboveDialog(const MessageBox* dialog) { aboveDialog_ = dialog; }
  // The shop lesson's start condition; when it holds, the chest button's filling stops,
  // "tutorial04" becomes 1 and step 4 is requested. Besides the rules of the lesson, no dialog
  // may be on screen (the crystal shop or the rating dialog among them): the hand would point
  // at a button the dialog hides, and a purchase in a shop opened before the lesson would not
  // count for it.
  void TutorialStep_04();
  // The crystal shop closed before the shop lesson was complete: a running shop lesson goes
  // idle (it starts again on a later balance change). The first lessons are not the shop's to
  // end, so they go on.
  void OnCrystalShopClosedUnfinished();

  // Requests a change of state; refused (false, with an error) while another is pending.
  template <class T>
  bool ChangeState() {
    return machine().ChangeState<T>();
  }
  template <class T>
  bool IsInState() {
    return machine().IsInState<T>();
  }
  // The class name of the current state, or empty before the machine has one.
  std::string CurrentStateName();

  // ---- Used by the states ----

  // Points the hand at a UI object from now on (its world position, screen pixels).
  void PointAt(const engine::Transform* target);
  // Points the hand at a world point from now on (a field cell's centre).
  void PointAtWorld(engine::Vector3 world);
  // The UI object the hand points at, while it points at one that still exists.
  const engine::Transform* pointerTarget() const {
    return pointerTargetLife_.expired() ? nullptr : pointerTarget_;
  }
  // The world point the hand points at, while it points into the world.
  std::optional<engine::Vector3> pointerWorld() const { return pointerWorld_; }
  // The hand's position on the screen in pixels from the lower-left corner.
  engine::Vector2 pointerScreen() const;
  // Turns the canvas on or off.
  void SetCanvasEnabled(bool value);
  // The chest button's ChestButton component, which step 4 switches off and step 5 on again.
  ChestButton* chestButtonComponent() const;
  void SetChestButtonInteractable(bool value);
  // Stored integer, 0 when missing or not an integer.
  int32_t StoredInt(const char* key) const;
  void StoreInt(const char* key, int32_t value);
  void Raise(GameEvent gameEvent);

 protected:
  void AddStates() override;

 private:
  // A balance changes on every payout, hundreds of times in one tick of a big field: the shop
  // lesson's condition (which looks over the whole field for a free cell) is checked at the
  // first change of a frame and, for the changes after it, once more at the end of the frame.
  void OnBalanceChanged();
  int checkedFrame_ = -1;
  void OnFrameEnd() override { TutorialStep_04(); }
  void OnEmptyLevelBuilt();
  void OnLoaded();
  void PlacePointer();
  void SortCanvas();

  const engine::Transform* pointerTarget_ = nullptr;
  std::weak_ptr<void> pointerTargetLife_{};
  std::optional<engine::Vector3> pointerWorld_{};
  engine::Camera* camera_ = nullptr;
  // Injected, required: which dialogs are on screen.
  const DialogStack* dialogStack_ = nullptr;
  const MessageBox* aboveDialog_ = nullptr;
  int baseSortOrder_ = 0;  // the canvas's order as set in the scene: below every dialog
  ScopedListener emptyLevelBuilt_{};
  ScopedListener loaded_{};
  ScopedListener shopAvailable_{};
  ScopedListener resourceChanged_{};
};

}  // namespace game
