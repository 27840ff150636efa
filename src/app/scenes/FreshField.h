#pragma once

#include "engine/core/Component.h"

class FieldData;
class FieldDrawer;

// Builds the 3 x 3 field of a first run when start-up left the field without rows, and draws it
// the way start-up draws a field (the camera jumps to it). It starts after the game manager (it
// is placed after it in the scene), so it only acts when loading did not restore or build a
// field itself.
class FreshField : public engine::Component {
 public:
  static constexpr int kWidth = 3;
  static constexpr int kHeight = 3;

  // Injected.
  FieldData* fieldData = nullptr;
  FieldDrawer* fieldDrawer = nullptr;

  void Inject(engine::Container& c) override;
  void Start() override;
};
