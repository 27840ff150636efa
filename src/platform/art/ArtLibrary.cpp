/*
 * Separates what a picture is from its pixels: Sprite, MakeTile and ElementSprite hand out names
 * and sizes, and nothing is painted until Pixels is asked for a name. Pixels looks in memory, then
 * in the disk cache if one is set, and only then calls Paint, which picks the painter by name.
 * Emoji have no entry in the table of documented names, so ElementSprite must register one before
 * Sprite, Paint or Pixels can find it. The family and rank kept in elements_ then steer both the
 * painting and the cache key.
 */
#include "platform/art/ArtLibrary.h"

#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "platform/art/ArtNames.h"
#include "platform/art/ArtPainters.h"

namespace platform {
namespace {

// The closing underscore keeps plain "tile_water" from matching; only the numbered frames do.
constexpr std::string_view kWaterFramePrefix = "tile_water_";

// Variation selectors ask for emoji or text presentation; the colour face draws emoji anyway
// and has no glyph of its own for them.
std::string WithoutVariationSelectors(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    // U+FE0E and U+FE0F are EF B8 8E and EF B8 8F.
    if (i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i]) == 0xEF &&
        static_cast<unsigned char>(utf8[i + 1]) == 0xB8 &&
        (static_cast<unsigned char>(utf8[i + 2]) == 0x8E ||
         static_cast<unsigned char>(utf8[i + 2]) == 0x8F)) {
      // Together with the loop's own step this passes all three bytes of the selector.
      i += 2;
      continue;
    }
    out.push_back(utf8[i]);
  }
  return out;
}

// A surface's opaque part as a canvas.
PixelCanvas Trimmed(SDL_Surface* surface) {
  PixelCanvas canvas = PixelCanvas::FromSurface(surface);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!canvas.OpaqueBounds(x0, y0, x1, y1)) {
    return {};
  }
  return canvas.Crop(x0, y0, x1, y1);
}

// Pads to at least four digits, as code points are usually written: 0x41 gives 0041, 0x1F600 gives
// 1F600.
std::string CodePointHex(uint32_t cp) {
  char hex[16];
  SDL_snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(cp));
  return hex;
}

}  // namespace

std::unique_ptr<ArtLibrary> ArtLibrary::Create(FontLibrary& fonts, std::string_view palette,
                                               std::string& error) {
  Palette p;
  if (!Palette::ByName(palette, p)) {
    error = "art: unknown palette '" + std::string(palette) + "' (lumenta or brimvale)";
    engine::Log::Error(error);
    return nullptr;
  }
  if (!fonts.isOpen() && !fonts.Open(error)) {
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it. The library keeps a reference to
  // the fonts, which must outlive it.
  return std::unique_ptr<ArtLibrary>(new ArtLibrary(fonts, std::move(p)));
}

std::shared_ptr<const engine::Sprite> ArtLibrary::Sprite(std::string_view name,
                                                         std::string& error) {
  // Looked up before the documented names, so an emoji already registered through ElementSprite is
  // found here too.
  if (auto it = sprites_.find(name); it != sprites_.end()) {
    return it->second;
  }
  const art_names::ArtInfo* info = art_names::Find(name);
  if (!info) {
    error = "art: no picture named '" + std::string(name) + "'";
    return nullptr;
  }
  auto sprite =
      engine::Sprite::Make(std::string(name), info->width, info->height, info->pixelsPerUnit);
  sprites_.emplace(std::string(name), sprite);
  return sprite;
}

std::shared_ptr<const engine::Tile> ArtLibrary::MakeTile(std::string_view name,
                                                         std::string& error) {
  auto sprite = Sprite(name, error);
  if (!sprite) {
    return nullptr;
  }
  auto tile = std::make_shared<engine::Tile>();
  tile->sprite = sprite;
  if (name == "tile_water") {
    // Eight frames at 5 a second make a loop of 1.6 seconds. Each frame is a sprite of its own, so
    // its pixels are also painted only when first drawn.
    for (int i = 0; i < art_names::kTileFrames; ++i) {
      tile->frames.push_back(Sprite(std::string(kWaterFramePrefix) + std::to_string(i), error));
    }
    tile->framesPerSecond = art_names::kWaterFramesPerSecond;
  }
  return tile;
}

std::shared_ptr<const engine::Sprite> ArtLibrary::ElementSprite(std::string_view emoji, int family,
                                                                int rankIndex, std::string& error) {
  // Checked before anything is stored, so an emoji the font cannot draw leaves no registration
  // behind.
  if (!fonts_.HasEmojiGlyph(emoji)) {
    error = "art: the emoji font " + fonts_.paths().emoji + " has no glyph for '" +
            std::string(emoji) + "' (U+" + CodePointHex(FontLibrary::FirstCodePoint(emoji)) + ")";
    engine::Log::Error(error);
    return nullptr;
  }
  const ElementRank wanted{family, rankIndex};
  // An existing entry is left alone here, so the old family and rank can still be compared with
  // the wanted ones. The same values again keep the sprite and its pixels.
  auto [it, added] = elements_.try_emplace(std::string(emoji), wanted);
  if (!added && (it->second.family != family || it->second.rankIndex != rankIndex)) {
    it->second = wanted;
    // Repaint on next demand; sprites already showing it keep their old pixels.
    if (auto px = pixels_.find(emoji); px != pixels_.end()) {
      pixels_.erase(px);
    }
    // With the old entry gone, the code below makes a new sprite object. The disk cache needs no
    // clearing, as its key holds family and rank.
    sprites_.erase(std::string(emoji));
  }
  if (auto s = sprites_.find(emoji); s != sprites_.end()) {
    return s->second;
  }
  auto sprite = engine::Sprite::Make(std::string(emoji), art_names::kElementPixels,
                                     art_names::kElementPixels, art_names::kElementPixelsPerUnit);
  sprites_.emplace(std::string(emoji), sprite);
  return sprite;
}

void ArtLibrary::RegisterAll(engine::SpriteLibrary& library) {
  std::string error;
  for (const art_names::ArtInfo& info : art_names::All()) {
    library.Register(std::string(info.name), Sprite(info.name, error));
  }
  // Elements registered after this call are not in the engine's library until it runs again.
  for (const auto& [name, registered] : elements_) {
    if (auto it = sprites_.find(name); it != sprites_.end()) {
      library.Register(name, it->second);
    }
  }
}

bool ArtLibrary::RenderEmoji(std::string_view emoji, PixelCanvas& out, std::string& error) {
  TTF_Font* font = fonts_.Get(FontFace::Emoji, FontLibrary::kEmojiStrike);
  const std::string text = WithoutVariationSelectors(emoji);
  // A missing font and a failed rendering both end as a null glyph, so one check covers the two.
  SDL_Surface* glyph =
      font ? TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255}) : nullptr;
  if (!glyph) {
    error = "art: cannot draw emoji '" + std::string(emoji) + "' (" + TTF_GetError() + ")";
    return false;
  }
  out = Trimmed(glyph);
  SDL_FreeSurface(glyph);
  return true;
}

// Takes the number as shown, starting at 1, and draws it once. If it cannot be drawn, an empty
// canvas is kept and not tried again. The reference stays valid as more numbers are added, because
// map nodes do not move.
const PixelCanvas& ArtLibrary::RankNumber(int rank) {
  auto it = numbers_.find(rank);
  if (it != numbers_.end()) {
    return it->second;
  }
  PixelCanvas digits;
  if (TTF_Font* font = fonts_.Get(FontFace::Bold, 40)) {
    const std::string text = std::to_string(rank);
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255})) {
      digits = Trimmed(s);
      SDL_FreeSurface(s);
    }
  }
  return numbers_.emplace(rank, std::move(digits)).first->second;
}

bool ArtLibrary::PaintTitle(PixelCanvas& out, std::string& error) {
  // The edition's own name: the palette's, capitalised.
  std::string name = palette_.name;
  // Only a plain lower-case letter is changed: lumenta becomes Lumenta, and a name starting with
  // anything else stays as it is.
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') {
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  }
  constexpr int kLetterPixels = 200;  // rendered large, then fitted down for smooth edges
  TTF_Font* font = fonts_.Get(FontFace::Bold, kLetterPixels);
  SDL_Surface* letters =
      font ? TTF_RenderUTF8_Blended(font, name.c_str(), {255, 255, 255, 255}) : nullptr;
  if (!letters) {
    error = "art: cannot draw the title '" + name + "' (" + TTF_GetError() + ")";
    return false;
  }
  const PixelCanvas word = Trimmed(letters);
  SDL_FreeSurface(letters);
  // Not checked for null, so "title" must stay in the table of documented names.
  const art_names::ArtInfo* info = art_names::Find("title");
  out = PixelCanvas(info->width, info->height);
  art::PaintTitle(palette_, word, out);
  return true;
}

bool ArtLibrary::PaintElement(std::string_view emoji, const ElementRank& rank, PixelCanvas& out,
                              std::string& error) {
  PixelCanvas glyph;
  if (!RenderEmoji(emoji, glyph, error)) {
    return false;
  }
  // A negative rank asks for an icon: the family's first disc, no rank badge.
  const bool icon = rank.rankIndex < 0;
  const art::DiscStyle style =
      art::ElementDiscStyle(palette_, rank.family, icon ? 0 : rank.rankIndex);
  // Rank index 4 gets the badge 5. For an icon, index -1, the digits are an empty canvas and the
  // disc is that of index 0.
  out = art::PaintElement(style, glyph, icon ? PixelCanvas{} : RankNumber(rank.rankIndex + 1),
                          art_names::kElementPixels);
  return true;
}

bool ArtLibrary::Paint(std::string_view name, PixelCanvas& out, std::string& error) {
  // Elements come first because their names are emoji, which the check of documented names below
  // would refuse.
  if (auto e = elements_.find(name); e != elements_.end()) {
    return PaintElement(name, e->second, out, error);
  }
  if (!art_names::Find(name)) {
    error = "art: no picture named '" + std::string(name) + "'";
    return false;
  }
  if (name == "title") {
    return PaintTitle(out, error);
  }
  if (name.starts_with(kWaterFramePrefix)) {
    // The name has passed Find, so what follows the prefix is one of the digits 0 to 7 and stoi
    // cannot throw: tile_water_3 gives frame 3. Plain tile_water is painted below as frame 0.
    const int frame = std::stoi(std::string(name.substr(kWaterFramePrefix.size())));
    return art::PaintTile("tile_water", palette_, frame, out);
  }
  // The painters are tried in turn until one returns true, so a new group of pictures needs its
  // painter added to this chain.
  return art::PaintTile(name, palette_, 0, out) || art::PaintContainer(name, palette_, out) ||
         art::PaintIcon(name, out) || art::PaintUi(name, palette_, out) ||
         art::PaintTutorial(name, palette_, out) || art::PaintEffect(name, palette_, out);
}

// The result is kept in memory under the bare name, without family and rank, which is why
// ElementSprite has to erase it when either changes.
std::shared_ptr<SpritePixels> ArtLibrary::Pixels(std::string_view name, std::string& error) {
  if (auto it = pixels_.find(name); it != pixels_.end()) {
    return it->second;
  }
  const art_names::ArtInfo* info = art_names::Find(name);
  // An element's picture depends on the family and rank it was registered with, too.
  std::string key(name);
  // An unknown name keeps size 0 x 0, which Load turns down at once; Paint then gives the reason.
  int width = info != nullptr ? info->width : 0;
  int height = info != nullptr ? info->height : 0;
  if (auto e = elements_.find(name); e != elements_.end()) {
    // Family 0 and rank index 3 add "|0|3" to the emoji, so each combination has its own file. The
    // palette is not needed here, as it is part of the cache folder's key.
    key += "|" + std::to_string(e->second.family) + "|" + std::to_string(e->second.rankIndex);
    width = height = art_names::kElementPixels;
  }
  SDL_Surface* surface = cache_ ? cache_->Load(key, width, height) : nullptr;
  if (surface == nullptr) {
    PixelCanvas canvas;
    if (!Paint(name, canvas, error)) {
      return nullptr;
    }
    surface = canvas.ToSurface();
    if (!surface) {
      error = "art: cannot make a surface for '" + std::string(name) + "' (" + SDL_GetError() + ")";
      return nullptr;
    }
    if (cache_) {
      // The result is ignored on purpose: a picture that could not be stored is still shown, and
      // merely painted again at the next start.
      cache_->Store(key, surface);
    }
  }
  auto pixels = std::make_shared<SpritePixels>(surface, info ? info->border : 0);
  pixels_.emplace(std::string(name), pixels);
  return pixels;
}

}  // namespace platform
