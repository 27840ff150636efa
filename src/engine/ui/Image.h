#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };

// How a filled image shows a part of itself: from the left edge, from the bottom edge, or as a
// clockwise sweep from the top around the centre.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture (or a plain tinted rectangle when it has no sprite) filling its RectTransform.
class Image : public Component {
 public:
  // GetComponent<Image> finds it by its tag (see Component::EngineKind).
  static constexpr EngineKind kEngineKind = EngineKind::kImage;
  using EngineKindOwner = Image;
  Image() : Component(kEngineKind) {}

  std::shared_ptr<const Sprite> sprite{};
  Color color = Color::White();
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Whether the image catches pointer presses (and so blocks what lies below it).
  bool raycastTarget = true;

  // The shown part of a filled image, 0..1. Values outside are clamped; NaN counts as 0.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // Sizes the RectTransform to the sprite's pixel size at the canvas reference density (100
  // pixels per unit is 1 canvas unit per pixel), collapsing stretched anchors to anchorMin. Needs
  // a RectTransform; does nothing without a sprite.
  void SetNativeSize();

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
