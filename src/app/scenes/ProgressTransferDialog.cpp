/*
 * Builds a dialog whose title, message and detail start empty and are handed to its component as
 * text objects, to be filled when there is a result to tell. A single button closes it.
 */
#include "app/scenes/ProgressTransferDialog.h"

#include "app/scenes/DialogView.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/MessageBoxProgressTransfer.h"

namespace app {

namespace {

// Above the options, which it answers.
constexpr int kOrder = DialogLayout::kSortOrder + 5;
// Smaller than the message, so the detail reads as secondary.
constexpr int kDetailFont = DialogLayout::kTextFont - 12;

}  // namespace

game::MessageBoxProgressTransfer& BuildProgressTransferDialog(engine::Scene& scene) {
  DialogViewOptions options;
  options.sortOrder = kOrder;
  DialogView d(scene, "MessageBoxProgressTransfer", options);
  auto& dialog = d.root().AddComponent<game::MessageBoxProgressTransfer>();
  game::MessageBoxProgressTransfer* self = &dialog;
  dialog.title = &d.Title("");
  dialog.message = &d.Text("Message", "", 2);
  dialog.detail = &d.Text("Detail", "", 3, kDetailFont);
  d.Button("Close", "ok", [self] { self->Close(); });
  d.Finish();
  return dialog;
}

}  // namespace app
