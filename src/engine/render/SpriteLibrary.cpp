#include "engine/render/SpriteLibrary.h"

namespace engine {

void SpriteLibrary::Register(std::string name, std::shared_ptr<const Sprite> sprite) {
  sprites_[std::move(name)] = std::move(sprite);
}

std::shared_ptr<const Sprite> SpriteLibrary::Get(std::string_view name) {
  if (name.empty()) {
    return nullptr;
  }
  if (auto it = sprites_.find(name); it != sprites_.end()) {
    return it->second;
  }
  auto sprite = Sprite::Make(std::string(name), fallbackPixels_, fallbackPixels_, pixelsPerUnit_);
  // Stored so that later calls return this same object until Register replaces it.
  sprites_.emplace(std::string(name), sprite);
  return sprite;
}

}  // namespace engine
