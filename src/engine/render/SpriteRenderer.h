#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite at its object's transform in the world. Higher sorting orders draw later (on
// top); equal orders draw in hierarchy order.
class SpriteRenderer : public Component {
 public:
  // GetComponent<SpriteRenderer> finds it by its tag (see Component::EngineKind).
  static constexpr EngineKind kEngineKind = EngineKind::kSpriteRenderer;
  using EngineKindOwner = SpriteRenderer;
  SpriteRenderer() : Component(kEngineKind) {}

  std::shared_ptr<const Sprite> sprite{};
  Color color = Color::White();
  int sortingOrder = 0;
  bool flipX = false;  // mirrors the picture about the pivot
  bool flipY = false;

  // The world-space rectangle the sprite covers: its size in world units times the lossy scale,
  // placed so that the pivot sits at the transform's position, rotation included (the box around
  // the rotated picture). Without a sprite, an empty rectangle at the position.
  Rect bounds() const;
};

}  // namespace engine
