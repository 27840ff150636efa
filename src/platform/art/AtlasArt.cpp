/*
 * Turns an atlas index into sprites that carry a rectangle of the atlas instead of pixels. Load
 * reads the file and passes its text to Parse, which checks every field and fills entries_ and
 * byName_; the first bad field ends the whole parse with null. After that, Sprite and
 * ElementSprite look names up in byName_, have Make build the sprite on first request, and keep it
 * in sprites_, so later calls return the same pointer. An entry with a family of 0 or more is an
 * element picture; one with -1 is an ordinary picture.
 */
#include "platform/art/AtlasArt.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "platform/art/ArtNames.h"

namespace platform {
namespace {

using nlohmann::json;

// MakeTile appends the frame number, counting from 0, so the first frame is "tile_water_0".
constexpr std::string_view kWaterFramePrefix = "tile_water_";
// Counted in bytes, not characters. ReadEntry's error text spells out the same 256, so change both
// together.
constexpr size_t kMaxNameBytes = 256;
constexpr size_t kMaxEntries = 20000;

// Names in the reasons are cut short and kept printable: they come from outside.
std::string Quoted(std::string_view name) {
  std::string out = "'";
  for (char c : name.substr(0, 64)) {
    // The cast matters where char is signed: the bytes of an emoji are 0x80 and above, would count
    // as negative, and would all turn into question marks.
    out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  }
  if (name.size() > 64) {
    out += "...";
  }
  return out + "'";
}

// An integer member within [low, high]; false with a reason otherwise.
bool ReadInt(const json& object, const char* key, int64_t low, int64_t high, int& out,
             std::string& error, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) {
    error = "art: " + where + " has no \"" + key + "\"";
    return false;
  }
  int64_t value = 0;
  // This test has to come before is_number_integer, which is also true for unsigned numbers: a
  // huge one read as int64_t would wrap to a negative value.
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    // A number above the range becomes high + 1, which fits int64_t and still fails the check
    // below. With a high of 100000, 18446744073709551615 is handled, and reported, as 100001.
    value = u > static_cast<uint64_t>(high) ? high + 1 : static_cast<int64_t>(u);
  } else if (it->is_number_integer()) {
    value = it->get<int64_t>();
  } else {
    // A number written with a fraction or exponent, such as 5.0, is stored as floating point and
    // ends up here too.
    error = "art: " + where + " has a \"" + key + "\" that is not a whole number";
    return false;
  }
  if (value < low || value > high) {
    error = "art: " + where + " has \"" + key + "\" " + std::to_string(value) + ", outside " +
            std::to_string(low) + ".." + std::to_string(high);
    return false;
  }
  // The narrowing keeps the value as long as callers pass bounds that fit an int.
  out = static_cast<int>(value);
  return true;
}

// Writes into out as it goes, so after a false return out may be half filled; Parse then drops the
// whole art.
bool ReadEntry(const json& item, size_t index, int atlasWidth, int atlasHeight, AtlasEntry& out,
               std::string& error) {
  std::string where = "sprite " + std::to_string(index);
  if (!item.is_object()) {
    error = "art: " + where + " of the atlas index is not an object";
    return false;
  }
  const auto name = item.find("name");
  // The order of the tests matters: get_ref throws when the value is not a string, so is_string
  // has to come first.
  if (name == item.end() || !name->is_string() || name->get_ref<const std::string&>().empty() ||
      name->get_ref<const std::string&>().size() > kMaxNameBytes) {
    error = "art: " + where + " has no name (a text of 1 to 256 bytes)";
    return false;
  }
  // From here on the reasons can give the sprite's name instead of its position in the list.
  out.name = name->get<std::string>();
  where = "sprite " + Quoted(out.name);
  // The order is needed because later limits use values just read. In an atlas 1024 wide, an x of
  // 1000 leaves a width of 1 to 24, so the rectangle cannot pass the edge. The border is at most
  // half the shorter side, so two opposite borders never overlap: a 24 by 10 sprite may have 0 to
  // 5.
  if (!ReadInt(item, "x", 0, atlasWidth - 1, out.x, error, where) ||
      !ReadInt(item, "y", 0, atlasHeight - 1, out.y, error, where) ||
      !ReadInt(item, "width", 1, atlasWidth - out.x, out.width, error, where) ||
      !ReadInt(item, "height", 1, atlasHeight - out.y, out.height, error, where) ||
      !ReadInt(item, "border", 0, std::min(out.width, out.height) / 2, out.border, error, where)) {
    return false;
  }
  const auto ppu = item.find("pixelsPerUnit");
  if (ppu == item.end() || !ppu->is_number() || !std::isfinite(ppu->get<double>()) ||
      ppu->get<double>() <= 0.0 || ppu->get<double>() > 1e6) {
    error = "art: " + where + " has no positive \"pixelsPerUnit\"";
    return false;
  }
  out.pixelsPerUnit = ppu->get<float>();
  const bool hasFamily = item.contains("family");
  // Both or neither must be present, so the two answers have to be equal.
  if (hasFamily != item.contains("rank")) {
    error = "art: " + where + " has a family without a rank or a rank without a family";
    return false;
  }
  // A family below 0 marks an ordinary picture. The rank cannot serve as that mark, since an
  // element picture may have rank -1 as well.
  out.family = -1;
  out.rank = -1;
  if (hasFamily && (!ReadInt(item, "family", 0, 1000, out.family, error, where) ||
                    !ReadInt(item, "rank", -1, 100000, out.rank, error, where))) {
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<AtlasArt> AtlasArt::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "art: cannot read the atlas index " + path;
    engine::Log::Error(error);
    return nullptr;
  }
  std::string text;
  char buffer[65536];
  // The last block is usually short, which makes read fail while gcount still tells how many bytes
  // arrived; the second test keeps them. A file of 100000 bytes comes as 65536 and 34464, then a
  // read of 0 ends the loop.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(file.gcount()));
    // Stops reading an oversized file at most one buffer past the limit. The text is then still
    // too long, so Parse refuses it and supplies the reason.
    if (text.size() > kMaxIndexBytes) {
      break;
    }
  }
  auto art = Parse(text, error);
  if (!art) {
    error += " (" + path + ")";
    engine::Log::Error(error);
  }
  return art;
}

std::unique_ptr<AtlasArt> AtlasArt::Parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxIndexBytes) {
    error = "art: the atlas index is larger than " + std::to_string(kMaxIndexBytes) + " bytes";
    return nullptr;
  }
  // The final false turns exceptions off: a syntax error gives a discarded value, tested next,
  // instead of a throw.
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    error = "art: the atlas index is not valid JSON (truncated or damaged)";
    return nullptr;
  }
  if (!root.is_object()) {
    error = "art: the atlas index is not a JSON object";
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot call it. Until the final return this
  // pointer is the only owner, and each early return frees the half-built art.
  std::unique_ptr<AtlasArt> art(new AtlasArt());
  const auto palette = root.find("palette");
  if (palette == root.end() || !palette->is_string() ||
      !Palette::ByName(palette->get_ref<const std::string&>(), art->palette_)) {
    error = "art: the atlas index names no known palette (lumenta or brimvale)";
    return nullptr;
  }
  // Read before the sprites because ReadEntry checks rectangles against these sizes. The minimum
  // of 1 keeps its upper limit of side - 1 from going negative.
  if (!ReadInt(root, "width", 1, kMaxAtlasSide, art->width_, error, "the atlas index") ||
      !ReadInt(root, "height", 1, kMaxAtlasSide, art->height_, error, "the atlas index")) {
    return nullptr;
  }
  const auto sprites = root.find("sprites");
  if (sprites == root.end() || !sprites->is_array()) {
    error = "art: the atlas index has no \"sprites\" list";
    return nullptr;
  }
  // Checked before the reserve below, so the list's length cannot ask for an unreasonable amount
  // of memory.
  if (sprites->size() > kMaxEntries) {
    error = "art: the atlas index lists more than " + std::to_string(kMaxEntries) + " sprites";
    return nullptr;
  }
  art->entries_.reserve(sprites->size());
  for (size_t i = 0; i < sprites->size(); ++i) {
    AtlasEntry entry;
    if (!ReadEntry((*sprites)[i], i, art->width_, art->height_, entry, error)) {
      return nullptr;
    }
    auto region = std::make_shared<AtlasRegion>(
        AtlasRegion{entry.x, entry.y, entry.width, entry.height, entry.border});
    // The map takes a copy of the entry, which is why the original can still be moved into
    // entries_ afterwards. Ordinary and element pictures share this one set of names, so a name
    // used once for each is also a duplicate.
    if (!art->byName_.try_emplace(entry.name, Indexed{entry, std::move(region)}).second) {
      error = "art: the atlas index lists " + Quoted(entry.name) + " twice";
      return nullptr;
    }
    art->entries_.push_back(std::move(entry));
  }
  return art;
}

// Callers look in sprites_ first. For a name already there, emplace would keep the old sprite
// while this returned a different one, and the same name would no longer give the same sprite.
std::shared_ptr<const engine::Sprite> AtlasArt::Make(const Indexed& indexed) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = indexed.entry.name;
  sprite->width = indexed.entry.width;
  sprite->height = indexed.entry.height;
  sprite->pixelsPerUnit = indexed.entry.pixelsPerUnit;
  sprite->texture = indexed.region;
  sprites_.emplace(indexed.entry.name, sprite);
  return sprite;
}

// The reason is only returned, not logged, unlike in ElementSprite; RegisterAll logs it itself.
// The cache holds both kinds of picture, so an element picture that ElementSprite has already made
// is found here as well.
std::shared_ptr<const engine::Sprite> AtlasArt::Sprite(std::string_view name, std::string& error) {
  if (auto it = sprites_.find(name); it != sprites_.end()) {
    return it->second;
  }
  const auto it = byName_.find(name);
  // Element pictures are handed out by ElementSprite, as the desktop's art does.
  if (it == byName_.end() || it->second.entry.family >= 0) {
    error = "art: the atlas has no picture named " + Quoted(name);
    return nullptr;
  }
  return Make(it->second);
}

// Each call builds a new tile around shared sprites. The water tile needs its still picture and
// every frame; if one is missing the result is null.
std::shared_ptr<const engine::Tile> AtlasArt::MakeTile(std::string_view name, std::string& error) {
  auto sprite = Sprite(name, error);
  if (!sprite) {
    return nullptr;
  }
  auto tile = std::make_shared<engine::Tile>();
  tile->sprite = sprite;
  if (name == "tile_water") {
    for (int i = 0; i < art_names::kTileFrames; ++i) {
      auto frame = Sprite(std::string(kWaterFramePrefix) + std::to_string(i), error);
      if (!frame) {
        return nullptr;
      }
      tile->frames.push_back(std::move(frame));
    }
    tile->framesPerSecond = art_names::kWaterFramesPerSecond;
  }
  return tile;
}

std::shared_ptr<const engine::Sprite> AtlasArt::ElementSprite(std::string_view emoji, int family,
                                                              int rankIndex, std::string& error) {
  const auto it = byName_.find(emoji);
  if (it == byName_.end() || it->second.entry.family < 0) {
    error = "art: the atlas has no element picture for " + Quoted(emoji);
    engine::Log::Error(error);
    return nullptr;
  }
  const AtlasEntry& entry = it->second.entry;
  // The export paints shop icons (negative ranks) without a badge whatever the rank.
  const bool sameRank = entry.rank == rankIndex || (entry.rank < 0 && rankIndex < 0);
  if (entry.family != family || !sameRank) {
    error = "art: the atlas has " + Quoted(emoji) + " for family " + std::to_string(entry.family) +
            " rank " + std::to_string(entry.rank) + ", not family " + std::to_string(family) +
            " rank " + std::to_string(rankIndex);
    engine::Log::Error(error);
    return nullptr;
  }
  // Looked up only after the family and rank checks, so a cached picture is not returned for a
  // request it does not match.
  if (auto s = sprites_.find(emoji); s != sprites_.end()) {
    return s->second;
  }
  // Reached only on the first request for a picture, so elements_ holds each name once.
  elements_.push_back(entry.name);
  return Make(it->second);
}

// A named picture that the atlas lacks is logged and skipped, and the rest are still registered.
void AtlasArt::RegisterAll(engine::SpriteLibrary& library) {
  std::string error;
  for (const art_names::ArtInfo& info : art_names::All()) {
    if (auto sprite = Sprite(info.name, error)) {
      library.Register(std::string(info.name), std::move(sprite));
    } else {
      engine::Log::Error(error);
    }
  }
  for (const std::string& name : elements_) {
    // The find succeeds because ElementSprite adds a name to elements_ just before Make stores its
    // sprite. Element pictures made after this call need another call to be registered.
    library.Register(name, sprites_.find(name)->second);
  }
}

// Finds element pictures too, whether or not a sprite was made. The art owns the rectangle, so the
// pointer must not be kept longer than the art.
const AtlasRegion* AtlasArt::Region(std::string_view name) const {
  const auto it = byName_.find(name);
  return it != byName_.end() ? it->second.region.get() : nullptr;
}

}  // namespace platform
