/*
 * Shows one Resource's value on the Text beside it. Awake finds the label and hooks the record,
 * Start writes the first text, and later changes reach OnValueChange through the frame-end queue.
 */
#include "game/ui/ResourceLabel.h"

#include <cassert>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/core/EventManager.h"
#include "game/economy/Resource.h"

namespace game {

void ResourceLabel::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
}

void ResourceLabel::Awake() {
  label = gameObject().GetComponent<engine::Text>();
  assert(label && "ResourceLabel needs a Text on its object");
  assert(value && "ResourceLabel needs its Resource set in the scene");
  // A repeated Awake looks the label up again but adds no second handler to the record.
  if (following_) {
    return;
  }
  following_ = true;
  value->OnChange.Add([this, alive = std::weak_ptr<int>(alive_)] {
    // The weak pointer is tested first: once it has expired, this is gone and gameObject() must
    // not be reached.
    if (!alive.expired() && gameObject().scene() != nullptr) {
      RunAtFrameEnd(app().frameEnd());
    }
  });
}

void ResourceLabel::Start() {
  OnValueChange();
}

void ResourceLabel::OnValueChange() {
  label->SetText(DoubleExtension::ToShortenedString(value->value()));
}

}  // namespace game
