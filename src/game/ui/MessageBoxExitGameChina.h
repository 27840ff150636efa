#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Container;
}

namespace game {

class CloseButtonActivator;
class EventManager;
class MessageBox;
class WidgetSorter;

// The cross-promotion dialog: opened when a cross-promotion chest is opened, it invites the
// player to the sister game's store page. Its main button opens that page, its close button only
// closes. The package identifier comes from the downloaded configuration, so it is opened only
// when it is a well-formed one; anything else costs a log line and opens nothing.
class MessageBoxExitGameChina : public engine::Component {
 public:
  static constexpr const char* kStorePagePrefix = "market://details?id=";

  EventManager* eventManager = nullptr;  // injected, required
  // optional: a build without cross-promotion binds none.
  WidgetSorter* widgetSorter = nullptr;
  MessageBox* messageBox = nullptr;             // taken from this object when created
  CloseButtonActivator* buttonClose = nullptr;  // set in the scene; optional

  void Inject(engine::Container& c) override;
  // Listens for CROSS_PROMO_CHEST_OPENED.
  void Awake() override;
  void OnDestroy() override;
  // Drives the close button's fade-in.
  void Update() override;

  // Restarts the close button's wait and opens the dialog.
  void Show();
  // Opens the first promoted game's store page (when there is a well-formed id), then closes.
  void CrossPromoOpen();
  void Close();

 private:
  bool listening_ = false;
};

}  // namespace game
