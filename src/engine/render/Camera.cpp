/*
 * Converts between screen pixels and world units for an orthographic view, and finds the scene's
 * main camera. Both conversions go through ViewRect and scale in opposite directions, so they undo
 * each other up to rounding. The overloads without a screen argument use the stored screen, so
 * Inject or SetScreen must have supplied one before they are called.
 */
#include "engine/render/Camera.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"

namespace engine {

void Camera::Inject(Container& container) {
  // A screen already given through SetScreen wins over the container's.
  if (!screen_) {
    screen_ = container.Resolve<Screen>();
  }
}

float Camera::aspect(const Screen& screen) const {
  return static_cast<float>(screen.width()) / static_cast<float>(screen.height());
}

Rect Camera::ViewRect(const Screen& screen) const {
  const Vector3 p = transform().position();
  const float halfH = orthographicSize;
  // With orthographicSize 5 on a 1920 by 1080 screen, halfW is about 8.89, so the view is about
  // 17.78 by 10 units.
  const float halfW = orthographicSize * aspect(screen);
  return {p.x - halfW, p.y - halfH, 2.0f * halfW, 2.0f * halfH};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screenPoint, const Screen& screen) const {
  const Rect view = ViewRect(screen);
  const Vector2 px = screen.size();
  // Pixel column 960 of 1920 gives view.x plus half the view's width, which is the camera's own x.
  return {view.x + screenPoint.x / px.x * view.width, view.y + screenPoint.y / px.y * view.height,
          0.0f};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world, const Screen& screen) const {
  const Rect view = ViewRect(screen);
  const Vector2 px = screen.size();
  return {(world.x - view.x) / view.width * px.x, (world.y - view.y) / view.height * px.y};
}

const Screen& Camera::RequireScreen() const {
  assert(screen_ && "camera has no screen: bind one in the container or call SetScreen");
  return *screen_;
}

Rect Camera::ViewRect() const {
  return ViewRect(RequireScreen());
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screenPoint) const {
  return ScreenToWorldPoint(screenPoint, RequireScreen());
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  return WorldToScreenPoint(world, RequireScreen());
}

namespace {

// Depth first, stopping at the first hit: called every frame (input, drawing), it must neither
// allocate nor walk the whole scene when the camera sits near the top, as it does.
Camera* FirstEnabledCamera(const GameObject& o) {
  // An inactive or destroyed object hides its whole subtree, so an enabled camera below it is not
  // found.
  if (!o.activeSelf() || o.destroyed()) {
    return nullptr;
  }
  for (const auto& c : o.components()) {
    if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && !c->destroyed() && c->enabled()) {
      return camera;
    }
  }
  for (const auto& child : o.children()) {
    if (Camera* camera = FirstEnabledCamera(*child)) {
      return camera;
    }
  }
  return nullptr;
}

}  // namespace

Camera* Camera::Main(const Scene& scene) {
  for (const auto& root : scene.roots()) {
    if (Camera* camera = FirstEnabledCamera(*root)) {
      return camera;
    }
  }
  return nullptr;
}

}  // namespace engine
