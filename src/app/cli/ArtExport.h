#pragma once

#include <string>

#include "app/cli/AppError.h"

namespace engine {
class Resources;
}

namespace app {

// --export-art: paints the generated art of one edition (every documented picture and every
// element of the edition's skin) and writes it as DIR/atlas.png with its index DIR/atlas.json.
// Front ends that cannot paint the art themselves (the browser) load that atlas instead. Nothing
// in the player's data folder is touched. Returns the exit status: 0, or 2 with one line.
int ExportArtCommand(const engine::Resources& resources, const std::string& edition,
                     const std::string& dir);

}  // namespace app
