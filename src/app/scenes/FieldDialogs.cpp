/*
 * Builds the two field dialogs, then links pay cells to the buy dialog by wrapping the game
 * manager's cell factory. The dialogs come first because the wrapped factory captures the buy
 * dialog's address. With no game manager, or one whose factory is still empty, the dialogs are
 * built all the same but the link is left out, so the factory must be set before this runs.
 */
#include "app/scenes/FieldDialogs.h"

#include "app/scenes/DialogView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/field/PayCell.h"
#include "game/ui/MessageBoxBuyTile.h"
#include "game/ui/MessageBoxDestroyElement.h"
#include "game/ui/SkinController.h"

namespace app {

namespace {

constexpr float kCellPicture = 200.0f;
constexpr float kElementPicture = 220.0f;

// Null when the scene has no skin controller or the controller has no current skin. BuildBuyTile
// then leaves both tile pictures without a sprite.
const game::SkinContainer* CurrentSkin(engine::Scene& scene) {
  auto* skins = scene.FindObjectOfType<game::SkinController>(/*includeInactive=*/true);
  return skins != nullptr ? skins->currentSkin : nullptr;
}

game::MessageBoxBuyTile& BuildBuyTile(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxBuyTile");
  auto& dialog = d.root().AddComponent<game::MessageBoxBuyTile>();
  d.Title("buy_tile_title");
  d.Text("Message", "buy_tile_text", 2);

  // The next cell as the field will show it: earth, with grass over it for a grass cell.
  const game::SkinContainer* skin = CurrentSkin(scene);
  engine::Image& cell =
      d.Picture("CellPicture", kCellPicture, skin != nullptr ? skin->groundTile : "");
  engine::GameObject& grass = cell.gameObject().CreateChild("GrassImage");
  // Stretched over its parent so that the grass covers the same square as the earth.
  grass.AddComponent<engine::RectTransform>().Stretch();
  auto& grassImage = grass.AddComponent<engine::Image>();
  grassImage.raycastTarget = false;
  if (auto* sprites = scene.container().Resolve<engine::SpriteLibrary>();
      sprites != nullptr && skin != nullptr) {
    grassImage.sprite = sprites->Get(skin->grassTile);
  }
  dialog.grassImage = &grassImage;

  engine::Text& price = d.Amount("Price", "icon_crystal_blue");
  dialog.priceLabel = &price;
  // Amount returns just the number's label, so the icon is reached through their shared parent by
  // the names Amount gives: Price makes PriceRow with the children PriceIcon and Price. If those
  // names change there, resourceImage is left unset.
  if (engine::GameObject* row = price.gameObject().parent()) {
    if (engine::GameObject* icon = row->FindChild("PriceIcon")) {
      dialog.resourceImage = icon->GetComponent<engine::Image>();
    }
  }

  const int buttons = d.Row();
  // The callbacks copy this pointer, so they do not depend on locals of this function.
  game::MessageBoxBuyTile* self = &dialog;
  d.Button(
      "Close", "cancel", [self] { self->Close(); }, buttons, DialogButtonStyle::Secondary);
  dialog.buttonOk = &d.Button(
      "OK", "buy", [self] { self->OK(false); }, buttons);
  dialog.buttonAd = &d.Button(
      "Ad", "buy_tile_watch", [self] { self->Ad(); }, buttons, DialogButtonStyle::Video);
  // The buy and watch buttons never show together; the window lays out the one that shows.
  d.Finish(&dialog.buttonOk->gameObject());
  return dialog;
}

void BuildDestroyElement(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxDestroyElement");
  auto& dialog = d.root().AddComponent<game::MessageBoxDestroyElement>();
  d.Title("destroy_title");
  dialog.elementImage = &d.Picture("ElementPicture", kElementPicture);
  d.Text("Message", "destroy_text", 2);
  const int buttons = d.Row();
  game::MessageBoxDestroyElement* self = &dialog;
  engine::Button& keep = d.Button(
      "Close", "destroy_keep", [self] { self->Close(); }, buttons, DialogButtonStyle::Secondary);
  d.Button(
      "OK", "destroy_ok", [self] { self->OK(); }, buttons);
  // Keeping is the safe choice, so it is where the cursor starts.
  d.Finish(&keep.gameObject());
}

}  // namespace

void BuildFieldDialogs(engine::Scene& scene, game::GameManager* gameManager) {
  game::MessageBoxBuyTile& buyTile = BuildBuyTile(scene);
  BuildDestroyElement(scene);
  if (gameManager != nullptr && gameManager->payCellElement) {
    // The template is the scene's, and so is the dialog: every pay cell it makes opens it.
    gameManager->payCellElement = [base = gameManager->payCellElement, dialog = &buyTile] {
      std::unique_ptr<engine::GameObject> root = base();
      if (auto* payCell = root->GetComponent<game::PayCell>()) {
        payCell->buyTileMessageBox = dialog;
      }
      return root;
    };
  }
}

}  // namespace app
