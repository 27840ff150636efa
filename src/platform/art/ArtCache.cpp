/*
 * Keeps painted surfaces as one file each and gives them back only when every stored field matches
 * the request. FolderFor hashes what shapes the pictures into the folder's path, so a changed font
 * or build leads to another folder and needs no check per file. Load and Store reach the same file
 * through FileOf. Store calls Prepare before it writes, while Load never creates anything.
 * Failures come back as null or false, and the caller goes on with a picture of its own.
 */
#include "platform/art/ArtCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

constexpr char kMagic[4] = {'M', 'G', 'A', 'P'};
// Load refuses any other number, so raise it when Header or the layout of the pixels behind it
// changes.
constexpr uint32_t kFormat = 1;

uint64_t Fnv(std::string_view text, uint64_t h = 1469598103934665603ull) {
  for (const char c : text) {
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return h;
}

std::string Hex(uint64_t v) {
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
  return out;
}

// A font file's identity: its size and time of change (a package update repaints the emoji).
std::string Stamp(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    // A font that cannot be read still has a definite stamp, and the key changes once the file
    // appears.
    return path + ":missing";
  }
  return path + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtime);
}

// Written and read as raw memory, so field order and the machine's byte order belong to the file
// format. The name's bytes follow, then 4 bytes a pixel: a 128 x 128 picture adds 65536 bytes.
struct Header {
  char magic[4];
  uint32_t format;
  uint32_t width;
  uint32_t height;
  uint32_t nameLength;
};

}  // namespace

std::string ArtCache::FolderFor(const std::string& version, const std::string& build,
                                const std::string& palette, const FontPaths& fonts) {
  std::string root;
  // A relative path is passed over like an unset one, since it would depend on the working
  // directory.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
    root = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    root = std::string(home) + "/.cache";
  } else {
    return {};
  }
  // The bars keep the parts apart: version 1 with build 23 and version 12 with build 3 would
  // otherwise give the same text.
  const std::string key = version + "|" + build + "|" + palette + "|" + Stamp(fonts.regular) + "|" +
                          Stamp(fonts.bold) + "|" + Stamp(fonts.emoji);
  return root + "/mergegame/art/" + palette + "-" + Hex(Fnv(key));
}

// Hashing gives a plain file name even for an emoji. Two names with one hash would share a file,
// which is why Load also compares the name stored inside.
std::string ArtCache::FileOf(std::string_view name) const {
  return folder_ + "/" + Hex(Fnv(name)) + ".pixels";
}

SDL_Surface* ArtCache::Load(std::string_view name, int width, int height) const {
  if (folder_.empty() || width <= 0 || height <= 0) {
    return nullptr;
  }
  std::FILE* f = std::fopen(FileOf(name).c_str(), "rb");
  if (f == nullptr) {
    return nullptr;
  }
  Header h{};
  std::string stored;
  SDL_Surface* surface = nullptr;
  // The length is compared before the string is resized, so a damaged nameLength cannot ask for a
  // huge buffer.
  const bool header = std::fread(&h, sizeof h, 1, f) == 1 &&
                      std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.format == kFormat &&
                      h.width == static_cast<uint32_t>(width) &&
                      h.height == static_cast<uint32_t>(height) && h.nameLength == name.size();
  if (header) {
    stored.resize(h.nameLength);
    if (std::fread(stored.data(), 1, stored.size(), f) == stored.size() && stored == name) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    }
  }
  bool whole = surface != nullptr;
  // Row by row, because the surface's pitch may be wider than width x 4 bytes.
  for (int y = 0; whole && y < height; ++y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    whole = std::fread(row, 4, static_cast<size_t>(width), f) == static_cast<size_t>(width);
  }
  // Nothing may follow: a longer file is another picture's.
  whole = whole && std::fgetc(f) == EOF;
  std::fclose(f);
  if (!whole) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  ++loaded_;
  return surface;
}

bool ArtCache::Prepare() {
  if (prepared_) {
    return true;
  }
  std::error_code ec;
  const std::filesystem::path folder(folder_);
  if (!std::filesystem::exists(folder, ec)) {
    // A new build or palette: the other builds' pictures of this palette are of no more use.
    const std::string prefix =
        folder.filename().string().substr(0, folder.filename().string().find('-') + 1);
    // A folder lumenta-00ff gives the prefix "lumenta-", so brimvale folders stay. With the error
    // code passed, a parent that does not exist yet just means no entries.
    for (const auto& entry : std::filesystem::directory_iterator(folder.parent_path(), ec)) {
      const std::string other = entry.path().filename().string();
      if (entry.is_directory() && other.rfind(prefix, 0) == 0 && other != folder.filename()) {
        std::filesystem::remove_all(entry.path(), ec);
      }
    }
    std::filesystem::create_directories(folder, ec);
  }
  // Only the folder's presence counts, not errors while clearing old ones. A failure is not
  // remembered, so the next Store tries again.
  prepared_ = std::filesystem::is_directory(folder, ec);
  return prepared_;
}

bool ArtCache::Store(std::string_view name, SDL_Surface* surface) {
  // Prepare stands last, so a surface that cannot be stored neither makes the folder nor removes
  // others.
  if (folder_.empty() || surface == nullptr ||
      surface->format->format != SDL_PIXELFORMAT_ARGB8888 || !Prepare()) {
    return false;
  }
  const std::string file = FileOf(name);
  // The process id keeps two running games from writing into the same temporary file.
  const std::string temporary = file + ".tmp" + std::to_string(getpid());
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) {
    return false;
  }
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.width = static_cast<uint32_t>(surface->w);
  h.height = static_cast<uint32_t>(surface->h);
  h.nameLength = static_cast<uint32_t>(name.size());
  bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 &&
            std::fwrite(name.data(), 1, name.size(), f) == name.size();
  for (int y = 0; ok && y < surface->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    ok = std::fwrite(row, 4, static_cast<size_t>(surface->w), f) == static_cast<size_t>(surface->w);
  }
  // fclose comes first so the file is closed even after a failed write; its result counts because
  // buffered bytes may fail only here.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temporary.c_str(), file.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  ++stored_;
  return true;
}

}  // namespace platform
