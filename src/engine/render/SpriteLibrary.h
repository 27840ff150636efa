#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace engine {

// Sprites by name, one shared Sprite per name. Game art is named (an element's emoji glyph, a
// box picture's name); renderers take the shared sprite, so the front end makes one texture per
// picture however many objects show it. Names that nobody registered get a square sprite of the
// fallback size, made once on first demand.
class SpriteLibrary {
 public:
  explicit SpriteLibrary(int fallbackPixels = 100, float pixelsPerUnit = 100.0f)
      : fallbackPixels_(fallbackPixels), pixelsPerUnit_(pixelsPerUnit) {}

  // Adds or replaces the sprite shown for name.
  void Register(std::string name, std::shared_ptr<const Sprite> sprite);
  // The sprite for name; null for an empty name (nothing to show).
  std::shared_ptr<const Sprite> Get(std::string_view name);
  size_t size() const { return sprites_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_{};
  int fallbackPixels_ = 100;
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
