#pragma once

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Button;
class Container;
class GameObject;
class Image;
class SpriteLibrary;
class Text;
}  // namespace engine

namespace game {

class AdProvider;
class CloseButtonActivator;
class Element;
class ElementDataManager;
class GameManager;
class MessageBox;
class ProgramAnimation;
class SaveLoad;

// The bonus crate tapped on the field, opened by BONUS_CHEST_OPENED: shows the element inside.
// Close takes it as it is (the crate opens on the field); WatchVideo asks for a rewarded video
// whose success (Evolve) takes it one rank higher. Closing asks for an interstitial unless a video
// was started from this opening.
class MessageBoxBonusCrate : public engine::Component {
 public:
  // Set in the scene.
  engine::Image* elementIcon = nullptr;
  engine::Text* elementName = nullptr;
  engine::Button* watchVideoButton = nullptr;
  ProgramAnimation* elementJumpAnimation = nullptr;
  engine::GameObject* bonusChest = nullptr;  // optional picture shown while open

  MessageBox* messageBox = nullptr;  // on this object, taken when it wakes
  Element* element = nullptr;        // the crate, taken from the selection when the dialog opens

  // Injected, required but for adProvider: never null once injected.
  GameManager* gameManager = nullptr;
  EventManager* eventManager = nullptr;
  ElementDataManager* elementDataManager = nullptr;
  AdProvider* adProvider = nullptr;  // optional: a build without adverts binds none
  engine::SpriteLibrary* sprites = nullptr;
  SaveLoad* saveLoad = nullptr;

  CloseButtonActivator* buttonClose = nullptr;  // optional
  bool dontShowInterstitial = false;

  void Inject(engine::Container& c) override;
  void Awake() override;
  void Update() override;

  void Show();
  // Interactable while a rewarded video or an interstitial is loaded.
  void UpdateButtonState();
  // Asks for the video only when one is loaded.
  void WatchVideo();
  // Opens the crate on the field (once per opening) and closes.
  void Close();
  // The video's success: the crate opens and its element rises one rank, which is stored at once
  // (a rank raised without a merge is stored by nothing else).
  void Evolve();

 private:
  ScopedListener opened_{};
  ScopedListener videoLoaded_{};
  ScopedListener videoLoading_{};
  bool open_ = false;
};

}  // namespace game
