/*
 * Keeps the display's size, dpi and safe-area insets, and counts changes so that layout code can
 * poll one number. Each setter brings its input into range before comparing it with the stored
 * value, so a repeated report leaves the count alone.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

Screen::Screen(int width, int height, float dpi) {
  SetSize(width, height);
  SetDpi(dpi);
  // The setters above may have bumped the count; a new screen starts at zero.
  changeCount_ = 0;
}

Rect Screen::safeArea() const {
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  // Insets outlive a resize and may exceed the screen. With width 100, left 80 and right 50, both
  // edges land on 80: the width is 0, not negative.
  const float left = std::clamp(insetLeft_, 0.0f, w);
  const float bottom = std::clamp(insetBottom_, 0.0f, h);
  const float right = std::clamp(w - insetRight_, left, w);
  const float top = std::clamp(h - insetTop_, bottom, h);
  return {left, bottom, right - left, top - bottom};
}

void Screen::SetSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) {
    return;
  }
  width_ = width;
  height_ = height;
  ++changeCount_;
}

void Screen::SetDpi(float dpi) {
  dpi = std::max(dpi, 0.0f);
  if (dpi == dpi_) {
    return;
  }
  dpi_ = dpi;
  ++changeCount_;
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  left = std::max(left, 0.0f);
  top = std::max(top, 0.0f);
  right = std::max(right, 0.0f);
  bottom = std::max(bottom, 0.0f);
  if (left == insetLeft_ && top == insetTop_ && right == insetRight_ && bottom == insetBottom_) {
    return;
  }
  insetLeft_ = left;
  insetTop_ = top;
  insetRight_ = right;
  insetBottom_ = bottom;
  ++changeCount_;
}

void Screen::SetSafeArea(Rect area) {
  SetSafeAreaInsets(area.x, static_cast<float>(height_) - (area.y + area.height),
                    static_cast<float>(width_) - (area.x + area.width), area.y);
}

}  // namespace engine
