/*
 * Starts the game scene's load or quits on the player's command; the handle Play keeps is what
 * Update reads to fill the bar.
 */
#include "game/core/MainMenu.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
constexpr int kGameScene = 1;
}

void MainMenu::Play() {
  if (load_ && !load_->isDone) {
    return;
  }
  load_ = app().scenes().LoadSceneAsync(kGameScene);
  if (loadingBar != nullptr) {
    loadingBar->SetActive(true);
  }
}

void MainMenu::Exit() {
  if (canQuit) {
    app().Quit();
  }
}

void MainMenu::Inject(engine::Container& c) {
  input_ = &c.Get<engine::Input>();
}

void MainMenu::Update() {
  // Without canQuit, Back falls through, so the bar keeps filling during a load.
  if (input_->GetBackDown() && canQuit) {
    Exit();
    return;
  }
  if (load_ && progressBar) {
    progressBar->SetFillAmount(load_->progress);
  }
}

}  // namespace game
