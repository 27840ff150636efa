#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Screen;

// How a canvas turns pixels into canvas units: the layout is designed for a reference resolution
// and scaled to the screen, matching its width, its height, or a blend of the two (on a log scale,
// so that matching halfway between a screen twice as wide and half as high gives 1).
struct CanvasScaler {
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float match = 0.0f;  // 0 = match width, 1 = match height
  // When set, `match` is ignored: the shorter side of the screen is matched (width in portrait,
  // height in landscape).
  bool matchShorterSide = false;

  // Pixels per canvas unit on that screen.
  float ScaleFactor(const Screen& screen) const;
};

// A layer of UI drawn over the world, one draw and touch order per canvas: canvases with a higher
// sortOrder draw above (and are touched before) lower ones. A disabled canvas is neither drawn nor
// touched, while its objects keep running.
//
// A root canvas covers the whole screen. Its object's transform is driven: it sits at the screen's
// centre with the scale factor as its scale, so UI world positions are screen pixels. A canvas
// below another canvas is part of that canvas's layer (drawn in hierarchy order); disabling it
// hides its part.
class Canvas : public Component {
 public:
  // GetComponent<Canvas> finds it by its tag (see Component::EngineKind).
  static constexpr EngineKind kEngineKind = EngineKind::kCanvas;
  using EngineKindOwner = Canvas;
  Canvas() : Component(kEngineKind) {}

  int sortOrder = 0;
  CanvasScaler scaler{};

  // Takes the app's Screen when one is bound.
  void Inject(Container& container) override;
  void SetScreen(const Screen* screen) { screen_ = screen; }
  // The screen of the root canvas; null when none was given, and the canvas then lays out at its
  // reference resolution with a scale factor of 1.
  const Screen* screen() const;

  bool isRootCanvas() const;
  const Canvas* rootCanvas() const;

  // The root canvas's scale factor on its screen.
  float scaleFactor() const;
  // This canvas's own scaler on the given screen (kept, like the root's, until either changes).
  float scaleFactor(const Screen& screen) const;
  // The size of the root rectangle in canvas units (the screen divided by the scale factor).
  Vector2 rootSize() const;
  // The root rectangle with its origin at the centre, as the root's children see it.
  Rect rootRect() const;
  // The screen area the canvas covers, in pixels.
  Rect pixelRect() const;

  // Places and scales a root canvas's transform for the current screen.
  void ApplyRootTransform() const;
  // Brings every active rectangle under the canvas up to date, parents before children.
  void Layout() const;
  void LateUpdate() override { Layout(); }

  // The nearest canvas on the object or above it; null outside any canvas.
  static Canvas* Of(const GameObject& object);

 private:
  Vector2 screenPixels() const;

  const Screen* screen_ = nullptr;
  // The last scale factor worked out and what it was worked out from: layout asks for it for
  // every rectangle, and the screen and the scaler seldom change.
  struct ScaleKey {
    int width = -1;
    int height = -1;
    Vector2 reference{};
    float match = 0.0f;
    bool shorterSide = false;
    bool operator==(const ScaleKey&) const = default;
  };
  mutable ScaleKey scaleKey_{};
  mutable float scale_ = 1.0f;
  mutable ScaleKey ownScaleKey_{};  // of scaleFactor(screen): a pop-up asks it every frame
  mutable float ownScale_ = 1.0f;
};

}  // namespace engine
