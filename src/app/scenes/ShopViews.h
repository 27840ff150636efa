#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Scene;
struct Sprite;
}  // namespace engine

namespace game {
class MessageBoxCoinShop;
class MessageBoxCrystalShop;
}  // namespace game

namespace app {

// Pictures the shops show that the edition's art does not name: the lock, the advert mark, the
// unknown element and the goods' icons, each drawn from an emoji. Null: plain placeholders.
using ShopPictureSource = std::function<std::shared_ptr<const engine::Sprite>(std::string_view)>;

struct ShopViewOptions {
  ShopPictureSource pictures{};
  // Where the HUD buttons go: the footer's row (portrait), beside the chest button.
  engine::GameObject* footerContent = nullptr;
};

struct ShopViews {
  game::MessageBoxCrystalShop* crystalShop = nullptr;
  game::MessageBoxCoinShop* coinShop = nullptr;
  engine::GameObject* crystalShopButton = nullptr;
  engine::GameObject* coinShopButton = nullptr;
};

// Adds both shop dialogs and their HUD buttons to the game scene being built. The crystal shop
// is a panel at the bottom with a horizontal list and no dimmed backdrop (the field stays
// playable); the coin shop is a window with a vertical list. Run it after the HUD is built.
ShopViews BuildShopViews(engine::Scene& scene, const ShopViewOptions& options);

// Every emoji BuildShopViews asks its picture source for, so an art export can paint them ahead.
std::vector<std::string_view> ShopPictureGlyphs();

}  // namespace app
