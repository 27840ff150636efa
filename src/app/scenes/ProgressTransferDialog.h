#pragma once

namespace engine {
class Scene;
}

class MessageBoxProgressTransfer;

// Adds the dialog that tells what became of an export or import of progress
// ("MessageBoxProgressTransfer": Title, Message, Detail, OK), drawn above the options.
MessageBoxProgressTransfer& BuildProgressTransferDialog(engine::Scene& scene);
