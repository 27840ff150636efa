#pragma once

namespace engine {
class Scene;
}

namespace game {
class MessageBoxProgressTransfer;
}  // namespace game

namespace app {

// Adds the dialog that tells what became of an export or import of progress
// ("MessageBoxProgressTransfer": Title, Message, Detail, OK), drawn above the options.
game::MessageBoxProgressTransfer& BuildProgressTransferDialog(engine::Scene& scene);

}  // namespace app
