/*
 * Paints every picture of the game, packs them into one RGBA image and saves that image with a
 * JSON index. Pack first paints everything into memory, then assigns positions, and only then
 * fills the atlas, so a picture that cannot be painted or placed leaves the output atlas as it
 * was. Write saves the packed result, so it belongs after a successful Pack. Both return false
 * with a message in error.
 */
#include "platform/art/ArtAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/art/ArtLibrary.h"
#include "platform/art/ArtNames.h"
#include "platform/art/PixelCanvas.h"

namespace platform {
namespace {

// Each picture gets this many extra pixels on all four sides, so filtered sampling at its edge
// does not pick up a neighbour's colour.
constexpr int kApron = 2;
constexpr int kAtlasWidth = 2048;
constexpr int kMaxAtlasSide = 4096;

struct Painted {
  AtlasEntry entry{};
  std::vector<unsigned char> rgba{};  // width * height * 4, straight alpha
};

unsigned char Byte(float v) {
  return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::vector<unsigned char> StraightRgba(const PixelCanvas& canvas) {
  std::vector<unsigned char> out(static_cast<size_t>(canvas.width() * canvas.height()) * 4);
  size_t i = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const engine::Color c = canvas.ColorAt(x, y);
      out[i++] = Byte(c.r);
      out[i++] = Byte(c.g);
      out[i++] = Byte(c.b);
      out[i++] = Byte(c.a);
    }
  }
  return out;
}

// The size is taken from the painted canvas, so callers fill in the other fields only. On failure
// nothing is appended.
bool PaintOne(ArtLibrary& art, AtlasEntry entry, std::vector<Painted>& out, std::string& error) {
  PixelCanvas canvas;
  if (!art.Paint(entry.name, canvas, error)) {
    return false;
  }
  entry.width = canvas.width();
  entry.height = canvas.height();
  out.push_back({std::move(entry), StraightRgba(canvas)});
  return true;
}

}  // namespace

bool ArtAtlas::Pack(ArtLibrary& art, const std::vector<Element>& elements, ArtAtlas& out,
                    std::string& error) {
  std::vector<Painted> painted;
  for (const art_names::ArtInfo& info : art_names::kArt) {
    AtlasEntry entry;
    entry.name = std::string(info.name);
    entry.pixelsPerUnit = info.pixelsPerUnit;
    entry.border = info.border;
    if (!PaintOne(art, std::move(entry), painted, error)) {
      return false;
    }
  }
  for (const Element& element : elements) {
    AtlasEntry entry;
    entry.name = element.name;
    entry.pixelsPerUnit = art_names::kElementPixelsPerUnit;
    // Family and rank are set for elements only; Write stores them when the family is 0 or more.
    entry.family = element.family;
    entry.rank = element.rank;
    if (!PaintOne(art, std::move(entry), painted, error)) {
      return false;
    }
  }

  // Shelves, tallest pictures first, so each shelf wastes little height.
  std::vector<size_t> order(painted.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  // Sorts indices and leaves painted in its original order, which is also the order of the final
  // entries. The stable sort keeps pictures of equal height in that order, so the same input gives
  // the same layout.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return painted[a].entry.height > painted[b].entry.height;
  });
  int x = 0, y = 0, shelf = 0;
  for (size_t i : order) {
    AtlasEntry& e = painted[i].entry;
    const int w = e.width + 2 * kApron;
    const int h = e.height + 2 * kApron;
    // With 2 pixels of apron on each side, the widest picture that fits is 2044 pixels.
    if (w > kAtlasWidth) {
      error = "art: '" + e.name + "' is wider than the atlas";
      return false;
    }
    // Opens a new shelf below the tallest cell of the current one. Three pictures of 1000 by 500
    // have cells of 1004 by 504: the first two start at x 2 and 1006, and the third, which would
    // end at 3012, goes to x 2, y 506.
    if (x + w > kAtlasWidth) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    // The stored position is that of the picture itself, inside its apron.
    e.x = x + kApron;
    e.y = y + kApron;
    x += w;
    shelf = std::max(shelf, h);
  }
  // y is the top of the last shelf, so that shelf's height still has to be added.
  const int height = y + shelf;
  if (height > kMaxAtlasSide) {
    error = "art: the pictures need an atlas " + std::to_string(height) +
            " pixels high, more than " + std::to_string(kMaxAtlasSide);
    return false;
  }

  out.width_ = kAtlasWidth;
  // With no pictures at all the atlas is still one row high.
  out.height_ = std::max(height, 1);
  // Zero bytes leave the space between pictures fully transparent.
  out.rgba_.assign(static_cast<size_t>(out.width_) * static_cast<size_t>(out.height_) * 4, 0);
  out.entries_.clear();
  for (const Painted& p : painted) {
    const AtlasEntry& e = p.entry;
    // The apron repeats the picture's edge pixels outward.
    for (int dy = -kApron; dy < e.height + kApron; ++dy) {
      // Rows outside the picture map to its nearest edge: -2 and -1 read row 0, and the two rows
      // past the end read the last one. Columns work the same way.
      const int sy = std::clamp(dy, 0, e.height - 1);
      for (int dx = -kApron; dx < e.width + kApron; ++dx) {
        const int sx = std::clamp(dx, 0, e.width - 1);
        const size_t src =
            (static_cast<size_t>(sy) * static_cast<size_t>(e.width) + static_cast<size_t>(sx)) * 4;
        const size_t dst = (static_cast<size_t>(e.y + dy) * static_cast<size_t>(out.width_) +
                            static_cast<size_t>(e.x + dx)) *
                           4;
        std::copy_n(p.rgba.begin() + static_cast<std::ptrdiff_t>(src), 4,
                    out.rgba_.begin() + static_cast<std::ptrdiff_t>(dst));
      }
    }
    out.entries_.push_back(e);
  }
  return true;
}

bool ArtAtlas::Write(const std::string& dir, const std::string& palette, std::string& error) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "art: cannot make the folder " + dir + " (" + ec.message() + ")";
    return false;
  }
  const fs::path png = fs::path(dir) / "atlas.png";
  const fs::path index = fs::path(dir) / "atlas.json";

  // The surface borrows rgba_ without copying it, and freeing the surface leaves the pixels alone.
  // RGBA32 means the bytes lie in the order R, G, B, A on any byte order, as Pack wrote them.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba_.data()), width_, height_,
                                         32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    error = std::string("art: cannot make the atlas surface (") + SDL_GetError() + ")";
    return false;
  }
  const int saved = IMG_SavePNG(surface, png.string().c_str());
  SDL_FreeSurface(surface);
  if (saved != 0) {
    error = "art: cannot write " + png.string() + " (" + IMG_GetError() + ")";
    // Removes a partly written image. The result in ec is ignored, so the message keeps the first
    // cause.
    fs::remove(png, ec);
    return false;
  }

  nlohmann::json json = nlohmann::json::object();
  json["palette"] = palette;
  json["width"] = width_;
  json["height"] = height_;
  nlohmann::json list = nlohmann::json::array();
  for (const AtlasEntry& e : entries_) {
    nlohmann::json item = {{"name", e.name},     {"x", e.x},
                           {"y", e.y},           {"width", e.width},
                           {"height", e.height}, {"pixelsPerUnit", e.pixelsPerUnit},
                           {"border", e.border}};
    if (e.family >= 0) {
      item["family"] = e.family;
      item["rank"] = e.rank;
    }
    list.push_back(std::move(item));
  }
  json["sprites"] = std::move(list);
  std::ofstream file(index, std::ios::binary | std::ios::trunc);
  file << json.dump(1) << '\n';
  // Closing flushes the buffer, so the check below also catches a write that fails only at the
  // end, such as on a full disk.
  file.close();
  if (!file) {
    error = "art: cannot write " + index.string();
    fs::remove(index, ec);
    // The image goes too, so a failed index does not leave a new image without one.
    fs::remove(png, ec);
    return false;
  }
  return true;
}

}  // namespace platform
