#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/services/SoundFX.h"
#include "game/ui/HeaderFitter.h"
#include "game/ui/ProgramAnimation.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Scene;
class SpriteLibrary;
}  // namespace engine

namespace game {
class Background;
class ChestButton;
class CoinsIndicator;
class FieldViewport;
class Footer;
class LevelIndicator;
class MultiplierIndicator;
class ProfitRateIndicator;
class ResourceLabel;
class ResourceManager;
class ScreenResizeDetector;
class TileAvailableIndicator;
}  // namespace game

namespace app {

// The animations and the click sound the HUD refers to. One component owns them, so they live
// exactly as long as the HUD that plays them.
class HudAssets : public engine::Component {
 public:
  // Clip name of the chest button's tap.
  static constexpr const char* kClickClip = "click";

  game::ProgramAnimation* chestWobble = nullptr;
  game::ProgramAnimation* timerAppear = nullptr;
  game::ProgramAnimation* timerDisappear = nullptr;
  game::ProgramAnimation* footerAppear = nullptr;
  game::ProgramAnimation* footerDisappear = nullptr;
  game::SoundFX* chestClick = nullptr;

  // Makes the assets with the game's values.
  HudAssets();
  ~HudAssets() override;

 private:
  std::vector<std::unique_ptr<game::ProgramAnimation>> animations_{};
  std::unique_ptr<game::SoundFX> click_{};
};

struct HudViewOptions {
  // The camera the background sits under (and follows). Null: the scene's main camera, and
  // without one the background is a root object.
  engine::Camera* camera = nullptr;
  // Where the pictures come from. Null: the scene container's SpriteLibrary (register the art
  // with it before building); without one every picture is a plain placeholder.
  engine::SpriteLibrary* sprites = nullptr;
  // The records the crystal labels follow. Null: the scene's ResourceManager.
  game::ResourceManager* resourceManager = nullptr;
  // The advert banner's height in screen pixels, which the header moves below while a banner
  // shows. Unset: the banner takes no room.
  game::HeaderFitter::BannerHeightSource bannerHeight{};
};

// What BuildHudView made, for the scene builder and tests. Others add their HUD controls (the
// shop and options buttons) under headerContent and footerContent: the chest button stands in the
// middle of the footer, the sides of the footer are free; in landscape a control goes to its
// HudLayout::kLandscape... place in the right column (a MoveOnOrientationChange).
struct HudView {
  engine::Canvas* canvas = nullptr;
  engine::GameObject* header = nullptr;  // hung from the top of the safe area
  game::HeaderFitter* headerFitter = nullptr;
  engine::GameObject* headerContent = nullptr;  // the header's row; in landscape the left column
  engine::GameObject* footer = nullptr;         // stands on the bottom of the safe area
  engine::GameObject* footerContent = nullptr;  // the footer's row; in landscape the right column
  game::ScreenResizeDetector* resizeDetector = nullptr;
  game::CoinsIndicator* coins = nullptr;
  game::ResourceLabel* crystals[2] = {nullptr, nullptr};  // by ElementType
  game::ProfitRateIndicator* profitRates[2] = {nullptr, nullptr};
  game::LevelIndicator* level = nullptr;
  game::MultiplierIndicator* multiplier = nullptr;
  game::ChestButton* chestButton = nullptr;
  game::TileAvailableIndicator* tileAvailable = nullptr;  // on the chest button's corner
  game::Footer* footerComponent = nullptr;
  game::Background* background = nullptr;
  HudAssets* assets = nullptr;
  game::FieldViewport* fieldViewport =
      nullptr;  // what the HUD leaves the field; given to its drawer
};

// Layout numbers, in canvas units (the canvas is 1920 high in landscape, and at least 1080 wide
// in portrait: exactly that on a screen as tall as 1080 x 1920 or taller, more on a squatter one;
// see HudCanvasMatch).
//
// Portrait: the header is a band across the top, the footer one across the bottom, the field
// between them. Landscape: the header's row becomes a column at the left (level, coins,
// multiplier, balances), the footer's row a column at the right (chest button, shops, options),
// and the field takes the height of the screen between them.
struct HudLayout {
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  static constexpr float kHeaderHeight = 250.0f;
  static constexpr float kFooterHeight = 330.0f;
  static constexpr float kMargin = 24.0f;
  static constexpr float kLeftColumnWidth = 660.0f;
  static constexpr float kLeftColumnHeight = 600.0f;
  static constexpr float kRightColumnWidth = 400.0f;
  static constexpr float kRightColumnHeight = 1200.0f;
  // Both columns are drawn this much larger than laid out: the landscape canvas is 1920 units
  // high, which leaves the labels small, and the columns have the room.
  static constexpr float kLandscapeScale = 1.25f;
  // Kept free around the field, inside what the HUD leaves.
  static constexpr float kFieldMargin = 16.0f;
  // Landscape places of the footer's controls: anchored positions from the bottom centre of the
  // right column, one above the other.
  static constexpr engine::Vector2 kLandscapeChestButton{0.0f, 1030.0f};
  static constexpr engine::Vector2 kLandscapeCrystalShopButton{0.0f, 740.0f};
  static constexpr engine::Vector2 kLandscapeCoinShopButton{0.0f, 530.0f};
  static constexpr engine::Vector2 kLandscapeOptionsButton{0.0f, 330.0f};
  static constexpr int kCanvasSortOrder = 0;
  static constexpr int kBackgroundSortingOrder = -100;
};

// Adds the game's HUD to a scene being built: the HUD canvas (reference 1080 x 1920, the shorter
// side matched) with the header (level, multiplier, coins, both crystal balances with their
// income rates) and the footer (the chest button), the screen-resize detector, and the background
// under the camera. Every component's references are set as the scene needs them; objects are
// named after their component (ChestButton, CoinsIndicator, LevelIndicator, ...; the per-family
// ones end in the family, ResourceLabelInanimate, ProfitRateIndicatorLife). Run it after the
// scene's installer, with the art registered; the scene is not started.
void BuildHudView(engine::Scene& scene, const HudViewOptions& options = {}, HudView* out = nullptr);

}  // namespace app
