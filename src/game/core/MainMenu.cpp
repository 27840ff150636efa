#include "game/core/MainMenu.h"

#include "engine/core/App.h"
#include "engine/ui/Image.h"

namespace {
constexpr int kGameScene = 1;
}

void MainMenu::Play() {
  if (load_ && !load_->isDone) {
    return;
  }
  load_ = app().scenes().LoadSceneAsync(kGameScene);
}

void MainMenu::Exit() {
  app().Quit();
}

void MainMenu::Update() {
  if (load_ && progressBar) {
    progressBar->SetFillAmount(load_->progress);
  }
}
