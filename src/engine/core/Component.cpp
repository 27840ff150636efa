/*
 * Links a component to its owner's scene and app, and turns enabled changes into paired OnEnable
 * and OnDisable calls.
 */
#include "engine/core/Component.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const {
  return owner_->transform();
}

Scene& Component::scene() const {
  assert(owner_->scene() && "component is not in a scene");
  return *owner_->scene();
}

App& Component::app() const {
  return scene().app();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) {
    return;
  }
  enabled_ = value;
  if (!value) {
    // OnDisable runs only to match an earlier OnEnable; a component not yet awake just stores the
    // new value.
    if (enableSent_) {
      enableSent_ = false;
      OnDisable();
    }
    return;
  }
  if (awoken_ && owner_->activeInHierarchy() && !enableSent_) {
    enableSent_ = true;
    if (Scene* s = owner_->scene()) {
      // Tells the scene that a Start may be due for this component.
      s->startsPending_ = true;
    }
    OnEnable();
  }
}

}  // namespace engine
