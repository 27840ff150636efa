#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Container;
}

namespace game {

class AnalyticsManager;
class CloseButtonActivator;
class EventManager;
class MessageBox;
class TutorialManager;

// Asks the player to rate the game with one to five stars. Opened by SHOW_RATE_ME_DLG (from the
// options dialog, and once from the level-up dialog at the first level-up to 5 or above). The
// stars are bound in the scene: the low ones to Close(s), the high ones to OpenSterePage(s), which
// opens the game's store page.
class MessageBoxRateMe : public engine::Component {
 public:
  static constexpr const char* kStorePagePrefix = "market://details?id=";

  MessageBox* messageBox = nullptr;             // taken from this object when created
  CloseButtonActivator* buttonClose = nullptr;  // set in the scene; optional
  EventManager* eventManager = nullptr;         // injected, required
  TutorialManager* tutorialManager = nullptr;   // injected, required: its hand hides meanwhile
  // Injected, hears every rating; optional: a build without analytics binds none.
  AnalyticsManager* analyticsManager = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
  void OnDestroy() override;
  // Drives the close button's fade-in, open or not.
  void Update() override;

  // Restarts the close button's wait and opens the dialog.
  void Show();
  // A star that only closes: s is the star count.
  void Close(int s);
  // A star that opens the store page of this application, then closes; the tutorial's hand
  // shows again, as after any other star (the game goes on beside the store page).
  void OpenSterePage(int s);

  // "market://details?id=" and the application's package identifier.
  std::string StorePage() const;

 private:
  void SendRating(int s);
};

}  // namespace game
