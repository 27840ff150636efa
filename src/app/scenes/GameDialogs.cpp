#include "app/scenes/GameDialogs.h"

#include "app/scenes/DialogView.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/MessageBox.h"
#include "game/ui/SimpleMessageBox.h"

namespace {

void BuildSimpleMessageBox(engine::Scene& scene) {
  DialogView d(scene, "SimpleMessageBox");
  auto& dialog = d.root().AddComponent<SimpleMessageBox>();
  dialog.title = &d.Text("Message", "", 3, DialogLayout::kTitleFont - 8);
  MessageBox* box = &d.messageBox();
  d.Button("Close", "ok", [box] { box->Close(); });
  d.Finish();
}

}  // namespace

void BuildGameDialogs(engine::Scene& scene) {
  BuildSimpleMessageBox(scene);
}
