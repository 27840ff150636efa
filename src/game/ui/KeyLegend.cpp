#include "game/ui/KeyLegend.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"

namespace game {

void KeyLegend::Inject(engine::Container& c) {
  input = &c.Get<engine::Input>();
}

void KeyLegend::Start() {
  if (panel != nullptr) {
    panel->SetActive(false);
  }
}

bool KeyLegend::shown() const {
  return panel != nullptr && panel->activeSelf();
}

void KeyLegend::Update() {
  if (panel == nullptr) {
    return;
  }
  if (!done_) {
    if (!input->navigatingByKeys()) {
      return;
    }
    done_ = true;
    left_ = kShownSeconds;
    panel->SetActive(true);
  }
  if (!panel->activeSelf()) {
    return;
  }
  left_ -= app().time().unscaledDeltaTime;
  if (left_ <= 0.0f) {
    panel->SetActive(false);
    return;
  }
  // A resting screen draws no frames of its own: one must come when the legend is due to go.
  app().RequestFrame(left_);
}

}  // namespace game
