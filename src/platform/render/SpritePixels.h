#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The pixels behind an engine::Sprite, independent of any SDL_Renderer: each renderer makes its
// own texture from them (a window's and a screenshot's renderer can draw the same sprite). A
// sprite's `texture` slot holds one of these once resolved.
class SpritePixels {
 public:
  // Takes ownership of the surface, which may be null for a picture that could not be made (the
  // slot then remembers the failure, so it is reported once). `border` is the 9-slice border in
  // pixels on every side (0: the picture stretches whole).
  explicit SpritePixels(SDL_Surface* surface, int border = 0)
      : surface_(surface), border_(border) {}
  SpritePixels(const SpritePixels&) = delete;
  SpritePixels& operator=(const SpritePixels&) = delete;
  ~SpritePixels() { SDL_FreeSurface(surface_); }

  SDL_Surface* surface() const { return surface_; }
  int border() const { return border_; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }

 private:
  SDL_Surface* surface_ = nullptr;
  int border_ = 0;
};

// Where a renderer finds the pixels of a sprite it has not drawn before, by the sprite's name.
class SpriteSource {
 public:
  virtual ~SpriteSource() = default;
  // The pixels of the named picture, made on first demand and shared afterwards. Null with a
  // reason in `error` when there is no such picture.
  virtual std::shared_ptr<SpritePixels> Pixels(std::string_view name, std::string& error) = 0;
};

}  // namespace platform
