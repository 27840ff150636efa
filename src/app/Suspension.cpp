/*
 * Compares the app's own focus and pause flags with the wanted state before each change, so
 * repeated calls do nothing, and leaves the app alone once a quit is requested.
 */
#include "app/Suspension.h"

#include "engine/core/App.h"

namespace app {

void SuspendGame(engine::App& app) {
  if (app.quitRequested()) {
    return;
  }
  if (app.hasFocus()) {
    app.SetFocus(false);
  }
  if (!app.paused()) {
    app.SetPause(true);
  }
}

void ResumeGame(engine::App& app) {
  if (app.quitRequested()) {
    return;
  }
  if (app.paused()) {
    app.SetPause(false);
  }
  if (!app.hasFocus()) {
    app.SetFocus(true);
  }
}

void DeliverFocus(engine::App& app, bool focused) {
  if (app.quitRequested() || app.hasFocus() == focused) {
    return;
  }
  if (focused && app.paused()) {
    return;
  }
  app.SetFocus(focused);
}

}  // namespace app
