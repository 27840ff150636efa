#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/text/FontLibrary.h"

namespace platform {

// The generated pictures as painted before, kept in the user's cache folder so a start paints
// only what it never painted: one file per picture (its name, size and ARGB pixels exactly as
// PixelCanvas::ToSurface gave them), under a folder named by everything the pictures depend on
// (the game's version and build, the edition's palette, the fonts' files). A picture is written
// once, when it is first painted, through a temporary file renamed into place, so a game killed
// while writing leaves nothing half-written; a file that does not read back exactly (another
// size, a short file, another picture's name) is painted again. Folders of other builds are
// removed when a new one is made. Best effort: a cache that cannot be read or written costs only
// the painting.
class ArtCache {
 public:
  // The folder for the key under $XDG_CACHE_HOME/mergegame/art (~/.cache when unset); empty
  // when there is no home to put it in.
  static std::string FolderFor(const std::string& version, const std::string& build,
                               const std::string& palette, const FontPaths& fonts);

  explicit ArtCache(std::string folder) : folder_(std::move(folder)) {}

  // The picture's pixels as painted before (a new surface the caller owns), or null.
  SDL_Surface* Load(std::string_view name, int width, int height) const;
  // Keeps a freshly painted picture; false when it could not be written.
  bool Store(std::string_view name, SDL_Surface* surface);

  const std::string& folder() const { return folder_; }
  size_t loaded() const { return loaded_; }
  size_t stored() const { return stored_; }

 private:
  std::string FileOf(std::string_view name) const;
  // Makes the folder (and drops the other builds' folders beside it) on the first store.
  bool Prepare();

  std::string folder_;
  bool prepared_ = false;
  mutable size_t loaded_ = 0;
  size_t stored_ = 0;
};

}  // namespace platform
