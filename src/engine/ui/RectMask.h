#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips everything below its object to its object's rectangle, for drawing and for touch: a
// scroll view's viewport carries one so that rows scrolled out of sight can be neither seen nor
// pressed. Needs a RectTransform on the same object; disabling it stops the clipping.
class RectMask : public Component {
 public:
  // GetComponent<RectMask> finds it by its tag (see Component::EngineKind).
  static constexpr EngineKind kEngineKind = EngineKind::kRectMask;
  using EngineKindOwner = RectMask;
  RectMask() : Component(kEngineKind) {}
};

}  // namespace engine
