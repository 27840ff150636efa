/*
 * Turns the screen's safe area into header, footer and side offsets in canvas units. Callers pass
 * the canvas height, which CanvasHeight can supply, and the three layout functions scale their
 * pixel insets by UnitsPerPixel.
 */
#include "game/ui/SafeAreaLayout.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace safe_area {

bool IsLandscape(const engine::Screen& screen) {
  return screen.height() < screen.width();
}

float UnitsPerPixel(float canvasHeight, const engine::Screen& screen) {
  return canvasHeight / static_cast<float>(screen.height());
}

float CanvasHeight(const engine::Canvas& canvas) {
  const engine::Canvas& root = *canvas.rootCanvas();
  if (const auto* rect = root.gameObject().GetComponent<engine::RectTransform>()) {
    return rect->height();
  }
  return root.rootSize().y;
}

float HeaderY(const engine::Screen& screen, float canvasHeight, float bannerPixels) {
  const engine::Rect safe = screen.safeArea();
  // The safe area's y counts from the bottom edge. With a height of 2000, y 60 and safe height
  // 1840, 100 pixels are left on top.
  const float topInset = static_cast<float>(screen.height()) - (safe.y + safe.height);
  return -(topInset + bannerPixels) * UnitsPerPixel(canvasHeight, screen);
}

float FooterY(const engine::Screen& screen, float canvasHeight) {
  return screen.safeArea().y * UnitsPerPixel(canvasHeight, screen);
}

void FitSides(engine::RectTransform& rect, const engine::Screen& screen, float canvasHeight) {
  if (rect.anchorMin.x == rect.anchorMax.x) {
    return;
  }
  const engine::Rect safe = screen.safeArea();
  const float unit = UnitsPerPixel(canvasHeight, screen);
  const float left = safe.x * unit;
  const float right = (static_cast<float>(screen.width()) - (safe.x + safe.width)) * unit;
  rect.sizeDelta.x = -(left + right);
  const engine::Vector2 at = rect.anchoredPosition();
  // The pivot share keeps both edges right: insets 40 and 20 with pivot 0.5 give width -60 and x
  // 10, so the edges move in by 40 and 20.
  rect.SetAnchoredPosition({left - rect.pivot.x * (left + right), at.y});
}

}  // namespace safe_area

}  // namespace game
