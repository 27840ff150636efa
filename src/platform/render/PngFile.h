#pragma once

#include <string>

struct SDL_Surface;

namespace platform {

// Writes the surface as a PNG file at path. The image is encoded in memory first and the file is
// written and closed with every error checked, so a full disk or a file-size limit is reported
// instead of leaving a short file behind; on failure a regular file left at path is removed.
// False with one line in error.
bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace platform
