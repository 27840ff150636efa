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

namespace {

constexpr float kCellPicture = 200.0f;
constexpr float kElementPicture = 220.0f;

const SkinContainer* CurrentSkin(engine::Scene& scene) {
  auto* skins = scene.FindObjectOfType<SkinController>(/*includeInactive=*/true);
  return skins != nullptr ? skins->currentSkin : nullptr;
}

// The slot's place and size given to another piece, so that two buttons of which only one
// shows at a time stand in the same spot.
void SameSlot(const engine::Button& from, engine::Button& to) {
  const auto* a = from.gameObject().GetComponent<engine::RectTransform>();
  auto* b = to.gameObject().GetComponent<engine::RectTransform>();
  if (a != nullptr && b != nullptr) {
    b->sizeDelta = a->sizeDelta;
    b->SetAnchoredPosition(a->anchoredPosition());
  }
}

MessageBoxBuyTile& BuildBuyTile(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxBuyTile");
  auto& dialog = d.root().AddComponent<MessageBoxBuyTile>();
  d.Title("buy_tile_title");
  d.Text("Message", "buy_tile_text", 2);

  // The next cell as the field will show it: earth, with grass over it for a grass cell.
  const SkinContainer* skin = CurrentSkin(scene);
  engine::Image& cell =
      d.Picture("CellPicture", kCellPicture, skin != nullptr ? skin->groundTile : "");
  engine::GameObject& grass = cell.gameObject().CreateChild("GrassImage");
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
  if (engine::GameObject* row = price.gameObject().parent()) {
    if (engine::GameObject* icon = row->FindChild("PriceIcon")) {
      dialog.resourceImage = icon->GetComponent<engine::Image>();
    }
  }

  const int buttons = d.Row();
  MessageBoxBuyTile* self = &dialog;
  engine::Button& cancel = d.Button(
      "Close", "cancel", [self] { self->Close(); }, buttons, DialogButtonStyle::Secondary);
  dialog.buttonOk = &d.Button(
      "OK", "buy", [self] { self->OK(false); }, buttons);
  dialog.buttonAd = &d.Button(
      "Ad", "buy_tile_watch", [self] { self->Ad(); }, buttons, DialogButtonStyle::Video);
  d.Finish(&dialog.buttonOk->gameObject());
  // Finish shares the row among three; the buy and watch buttons never show together, so they
  // take the half beside the cancel button between them.
  auto* closeRect = cancel.gameObject().GetComponent<engine::RectTransform>();
  auto* okRect = dialog.buttonOk->gameObject().GetComponent<engine::RectTransform>();
  const float rowWidth = DialogLayout::kWidth - 2.0f * DialogLayout::kPadding;
  const float half = (rowWidth - DialogLayout::kGap) * 0.5f;
  closeRect->sizeDelta.x = half;
  closeRect->SetAnchoredPosition({-(half + DialogLayout::kGap) * 0.5f, 0.0f});
  okRect->sizeDelta.x = half;
  okRect->SetAnchoredPosition({(half + DialogLayout::kGap) * 0.5f, 0.0f});
  SameSlot(*dialog.buttonOk, *dialog.buttonAd);
  return dialog;
}

void BuildDestroyElement(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxDestroyElement");
  auto& dialog = d.root().AddComponent<MessageBoxDestroyElement>();
  d.Title("destroy_title");
  dialog.elementImage = &d.Picture("ElementPicture", kElementPicture);
  d.Text("Message", "destroy_text", 2);
  const int buttons = d.Row();
  MessageBoxDestroyElement* self = &dialog;
  engine::Button& keep = d.Button(
      "Close", "destroy_keep", [self] { self->Close(); }, buttons, DialogButtonStyle::Secondary);
  d.Button(
      "OK", "destroy_ok", [self] { self->OK(); }, buttons);
  // Keeping is the safe choice, so it is where the cursor starts.
  d.Finish(&keep.gameObject());
}

}  // namespace

void BuildFieldDialogs(engine::Scene& scene, GameManager* gameManager) {
  MessageBoxBuyTile& buyTile = BuildBuyTile(scene);
  BuildDestroyElement(scene);
  if (gameManager != nullptr && gameManager->payCellElement) {
    // The template is the scene's, and so is the dialog: every pay cell it makes opens it.
    gameManager->payCellElement = [base = gameManager->payCellElement, dialog = &buyTile] {
      std::unique_ptr<engine::GameObject> root = base();
      if (auto* payCell = root->GetComponent<PayCell>()) {
        payCell->buyTileMessageBox = dialog;
      }
      return root;
    };
  }
}
