#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Numbered as the layout code stores them; 0 means "not known yet".
enum class ScreenOrientation { Unknown = 0, Portrait = 1, Landscape = 2 };

// The display the game is shown on, as the front end reports it. Pixels count from the lower-left
// corner with y going up (the SDL backend flips its top-down coordinates on the way in and out).
//
// The app owns one and hands it to whoever needs it (bind it in the project container so that
// canvases and cameras find it); layout code polls changeCount() or the size to notice changes.
class Screen {
 public:
  Screen() = default;
  Screen(int width, int height, float dpi = 160.0f);

  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Dots per inch as the device reports them; 0 when it does not know.
  float dpi() const { return dpi_; }
  // The dpi for density calculations: an unknown dpi counts as the 160 dpi baseline.
  float effectiveDpi() const { return dpi_ > 0.0f ? dpi_ : 160.0f; }
  // A square screen is portrait.
  ScreenOrientation orientation() const {
    return height_ >= width_ ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
  }
  // The part of the screen free of notches and system bars, in pixels (lower-left origin).
  Rect safeArea() const;

  // Bumped by every change of size, dpi or safe area.
  uint32_t changeCount() const { return changeCount_; }

  // A size below one pixel (a minimised window) is kept at one pixel so that nothing divides by
  // zero.
  void SetSize(int width, int height);
  void SetDpi(float dpi);
  // The safe area as the distances of its edges from the screen's edges, in pixels. It follows
  // later size changes.
  void SetSafeAreaInsets(float left, float top, float right, float bottom);
  // The safe area as a rectangle of the current screen; stored as insets.
  void SetSafeArea(Rect area);

 private:
  int width_ = 1080;
  int height_ = 1920;
  float dpi_ = 160.0f;
  float insetLeft_ = 0.0f;
  float insetTop_ = 0.0f;
  float insetRight_ = 0.0f;
  float insetBottom_ = 0.0f;
  uint32_t changeCount_ = 0;
};

}  // namespace engine
