#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace engine {

// A scene's own answer to the keys and controller buttons that play without a pointer: moving,
// confirming, cancelling, the secondary action (Delete, a controller's X) and switching between
// the parts of the screen (Tab, the shoulder buttons).
//
// Input offers every such command to the first active and enabled navigator of the scene before
// its own handling: a handler returns true when it has acted on the command, and Input then
// leaves it; false lets Input go on as without a navigator (a button's neighbour for a move, a
// click of the selected button for a confirm, the Back action for a cancel; nothing for the
// others). A scene without one navigates along the buttons' neighbours only.
class KeyNavigator : public Component {
 public:
  virtual bool OnNavigate(MoveDirection /*direction*/) { return false; }
  virtual bool OnSubmit() { return false; }
  // Escape, a controller's B or the Android back key; offered after an advert's Back taker.
  virtual bool OnCancel() { return false; }
  virtual bool OnDelete() { return false; }
  virtual bool OnTab(bool /*backwards*/) { return false; }
  // A pointer is about to press: the player has picked up the mouse or touched the screen, and
  // whatever the keys were showing or holding goes before the press is delivered.
  virtual void OnPointerPressed() {}
};

}  // namespace engine
