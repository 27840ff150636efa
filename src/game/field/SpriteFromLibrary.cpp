/*
 * Replaces the picture of the sprite renderer on the same object with one looked up by name;
 * injection must come before Awake, the only place the lookup happens.
 */
#include "game/field/SpriteFromLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void SpriteFromLibrary::Inject(engine::Container& c) {
  sprites = c.Resolve<engine::SpriteLibrary>();
}

void SpriteFromLibrary::Awake() {
  auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
  if (renderer != nullptr && sprites != nullptr && !spriteName.empty()) {
    renderer->sprite = sprites->Get(spriteName);
  }
}

}  // namespace game
