#include "app/scenes/GameScene.h"

#include <cctype>

#include "app/scenes/ArtTiles.h"
#include "app/scenes/CheatButtons.h"
#include "app/scenes/ConsentDialog.h"
#include "app/scenes/CrossPromoDialog.h"
#include "app/scenes/FieldDialogs.h"
#include "app/scenes/GameDialogs.h"
#include "app/scenes/HudView.h"
#include "app/scenes/KeyNavigationView.h"
#include "app/scenes/RewardFlight.h"
#include "app/scenes/ShopViews.h"
#include "app/scenes/SystemDialogs.h"
#include "app/scenes/TutorialView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "game/core/GameConfig.h"
#include "game/field/FieldDrawer.h"
#include "game/scene/GameWorld.h"
#include "game/ui/ChestButton.h"
#include "platform/ads/AdOverlay.h"
#include "platform/art/GameArt.h"

namespace app {

bool BuildGameScene(engine::Scene& scene, const GameSceneOptions& options, std::string& error) {
  game::GameWorldOptions logic;
  logic.skin = options.skin;
  game::GameWorld parts;
  if (!game::GameWorld::Build(scene, logic, parts, error)) {
    return false;
  }
  if (options.art != nullptr) {
    // Before the scene starts: elements and the drawer take their sprites and tiles on waking.
    if (auto* sprites = scene.container().Resolve<engine::SpriteLibrary>()) {
      options.art->RegisterAll(*sprites);
    }
    if (parts.fieldDrawer != nullptr) {
      parts.fieldDrawer->tileFactory = ArtTileFactory(*options.art);
    }
    if (parts.camera != nullptr) {
      parts.camera->backgroundColor = options.art->palette().backgroundBottom;
    }
  }
  // The HUD reads the registered pictures; it goes after the art and the installer.
  HudViewOptions hud;
  hud.camera = parts.camera;
  HudView hudView;
  BuildHudView(scene, hud, &hudView);
  if (hudView.headerContent != nullptr) {
    BuildCheatButtons(scene, *hudView.headerContent);
  }
  BuildGameDialogs(scene);
  BuildCrossPromoDialog(scene);
  BuildFieldDialogs(scene, parts.gameManager);
  engine::GameObject* optionsButton =
      BuildSystemDialogs(scene, parts.gameManager, hudView.footerContent);
  BuildConsentDialog(scene, scene.container().Resolve<game::GameConfig>());
  ShopViewOptions shops;
  shops.footerContent = hudView.footerContent;
  if (options.art != nullptr) {
    platform::GameArt* art = options.art;
    shops.pictures = [art](std::string_view glyph) {
      std::string ignored;  // a glyph the font lacks leaves a plain placeholder
      return art->ElementSprite(glyph, 0, -1, ignored);
    };
  }
  const ShopViews shopViews = BuildShopViews(scene, shops);
  BuildRewardFlight(scene, hudView);
  // Tab goes from the field to the chest button, the shops, the options and back.
  BuildKeyNavigation(scene,
                     {hudView.chestButton != nullptr ? &hudView.chestButton->gameObject() : nullptr,
                      shopViews.crystalShopButton, shopViews.coinShopButton, optionsButton});
  // Last: it hides the HUD's buttons that exist by now while a lesson runs.
  BuildTutorialView(scene);
  if (options.adNetwork != nullptr) {
    // Built last: the adverts draw above the HUD and every dialog.
    platform::AdOverlayStyle style;
    if (!options.edition.empty()) {
      style.gameTitle = options.edition;
      style.gameTitle[0] =
          static_cast<char>(std::toupper(static_cast<unsigned char>(style.gameTitle[0])));
    }
    if (options.art != nullptr) {
      const platform::Palette& palette = options.art->palette();
      style.accent = palette.gold;
      style.bar = palette.backgroundBottom;
      // Opaque, as a phone's video advert is: the game under it is not drawn, so its water and
      // payouts do not redraw the screen while the card holds still (DropCoveredItems).
      style.backdrop = palette.backgroundTop;
      style.backdrop.a = 1.0f;
    }
    platform::AdOverlay::Build(scene, *options.adNetwork,
                               scene.container().Resolve<engine::SpriteLibrary>(), style);
  }
  return true;
}

}  // namespace app
