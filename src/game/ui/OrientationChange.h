#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/ui/OrientationChangeListener.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// Pieces of the HUD that take one shape in portrait and another in landscape. Each applies
// itself on every SCREEN_RESIZED and does nothing at start: the first resize event, just after
// the scene starts, sets it up. They listen from when they are created, so their objects must be
// active when the scene starts (EnableOnOrientationChange switches its own object off and on).

// Its object is active exactly when the orientation's flag says so.
class EnableOnOrientationChange : public OrientationChangeListener {
 public:
  bool showOnLandscape = false;
  bool showOnPortrait = true;

  void Apply() override;
};

// Its anchored position is positionHorizontal in landscape and positionVertical in portrait.
class MoveOnOrientationChange : public OrientationChangeListener {
 public:
  engine::Vector2 positionHorizontal{};
  engine::Vector2 positionVertical{};
  engine::RectTransform* rectTransform = nullptr;  // its own, taken when created

  void Awake() override;
  void Apply() override;
};

// Its image shows horizontalSprite in landscape and verticalSprite in portrait.
class ReplaceSpriteOnOrientationChange : public OrientationChangeListener {
 public:
  std::shared_ptr<const engine::Sprite> horizontalSprite{};
  std::shared_ptr<const engine::Sprite> verticalSprite{};
  engine::Image* image = nullptr;  // the image on its own object, taken when created

  void Awake() override;
  void Apply() override;
};

// The whole shape of a rectangle (anchors, pivot, position and size) in one orientation.
struct RectShape {
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 anchoredPosition{};
  engine::Vector2 sizeDelta{100.0f, 100.0f};

  void ApplyTo(engine::RectTransform& rect) const;
};

// Its rectangle takes the landscape shape in landscape and the portrait one in portrait: for a
// piece that moves to another edge or corner, where a new position alone does not do. Unlike the
// pieces above it also applies itself when it wakes, so the first frames already show the right
// shape.
class ReshapeOnOrientationChange : public OrientationChangeListener {
 public:
  RectShape portrait{};
  RectShape landscape{};
  engine::RectTransform* rectTransform = nullptr;  // its own, taken when created

  void Awake() override;
  void Apply() override;
};

}  // namespace game
