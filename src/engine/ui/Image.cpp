#include "engine/ui/Image.h"

#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Canvas units per world unit: a sprite of 100 pixels per unit shows one canvas unit per pixel.
constexpr float kReferencePixelsPerUnit = 100.0f;

}  // namespace

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

void Image::SetNativeSize() {
  auto* rt = gameObject().GetComponent<RectTransform>();
  assert(rt && "an Image lays itself out through a RectTransform");
  if (!sprite || !rt) {
    return;
  }
  const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : kReferencePixelsPerUnit;
  const float scale = kReferencePixelsPerUnit / ppu;
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = {static_cast<float>(sprite->width) * scale,
                   static_cast<float>(sprite->height) * scale};
}

}  // namespace engine
