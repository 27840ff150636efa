/*
 * Builds the cross-promotion dialog through DialogView and binds both of its buttons to the dialog
 * component by a copied pointer, so the callbacks still work after the view is gone.
 */
#include "app/scenes/CrossPromoDialog.h"

#include "app/scenes/DialogView.h"
#include "engine/ui/Button.h"
#include "game/ui/MessageBoxExitGameChina.h"

namespace app {

namespace {

constexpr float kChestPicture = 260.0f;

}  // namespace

void BuildCrossPromoDialog(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxExitGameChina");
  auto& dialog = d.root().AddComponent<game::MessageBoxExitGameChina>();
  game::MessageBoxExitGameChina* self = &dialog;
  d.Title("crosspromo_title");
  d.Picture("Chest", kChestPicture, "cross_promo_chest");
  d.Text("Message", "crosspromo_text", 2);
  engine::Button& open =
      d.Button("CrossPromoOpen", "crosspromo_open", [self] { self->CrossPromoOpen(); });
  dialog.buttonClose = &d.CloseButton("Close", [self] { self->Close(); });
  // Passed explicitly, so the default stays the open button even if another is added before it.
  d.Finish(&open.gameObject());
}

}  // namespace app
