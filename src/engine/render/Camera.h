#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;
class Screen;

// An orthographic camera looking along +z at the world's xy plane, centred on its object's
// position. It shows 2 × orthographicSize world units of height and as much width as the screen's
// aspect ratio gives. Rotation of the camera's object is not applied.
//
// Screen points are pixels from the lower-left corner, y up (see Screen).
class Camera : public Component {
 public:
  float orthographicSize = 5.0f;  // half the visible height, in world units
  Color backgroundColor = Color::Hex(0x1E2A38);

  // Takes the app's Screen when one is bound.
  void Inject(Container& container) override;
  void SetScreen(const Screen* screen) { screen_ = screen; }
  const Screen* screen() const { return screen_; }

  float aspect(const Screen& screen) const;
  // The world rectangle the camera shows on that screen.
  Rect ViewRect(const Screen& screen) const;
  // The world point under a screen point, on the z = 0 plane.
  Vector3 ScreenToWorldPoint(Vector2 screenPoint, const Screen& screen) const;
  // The screen point a world point shows at (z ignored).
  Vector2 WorldToScreenPoint(Vector3 world, const Screen& screen) const;

  // The same with the camera's own screen, which must have been given.
  Rect ViewRect() const;
  Vector3 ScreenToWorldPoint(Vector2 screenPoint) const;
  Vector2 WorldToScreenPoint(Vector3 world) const;

  // The first active and enabled camera in hierarchy order; null when there is none.
  static Camera* Main(const Scene& scene);

 private:
  const Screen& RequireScreen() const;

  const Screen* screen_ = nullptr;
};

}  // namespace engine
