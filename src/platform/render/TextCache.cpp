/*
 * Rasterises a text with SDL_ttf into white pixels and keeps the uploaded textures for reuse. Get
 * is the way in while drawing: it first drops pictures made under an older font generation, then
 * looks the text up and has Render make it on a miss. Render and MeasureText both go through
 * RenderTextSurface, so a measured size matches the picture drawn; each frees the surface once it
 * has the size or the texture.
 */
#include "platform/render/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"
#include "platform/text/FontMeasure.h"

namespace platform {

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, size_t capacity)
    : renderer_(renderer), fonts_(fonts), cache_(capacity) {}

// Entries of failed renders hold no texture. The renderer must outlive the cache, since SDL frees
// a renderer's textures along with it.
void TextCache::DestroyTexture::operator()(Entry& entry) const {
  if (entry.texture) {
    SDL_DestroyTexture(entry.texture);
  }
}

namespace {

// The fitted lines stacked one line box apart, each aligned in the widest line's width; a
// line's picture is cut to its band (FontMeasure::LineBox).
SDL_Surface* RenderLines(TTF_Font* font, const engine::FittedText& fitted,
                         const FontMeasure::LineBox& box, TextHAlign align) {
  // Each line alone, so an underline is as wide as its own line.
  const SDL_Color white{255, 255, 255, 255};
  std::vector<SDL_Surface*> lines;
  size_t from = 0;
  // The <= keeps the empty line after a final newline: "a\n" has size 2, so from = 2 still runs
  // once and adds a blank second line.
  while (from <= fitted.text.size()) {
    size_t end = fitted.text.find('\n', from);
    end = end == std::string::npos ? fitted.text.size() : end;
    const std::string line = fitted.text.substr(from, end - from);
    // A null holds the place of a blank line, so the lines below it keep their index and height.
    lines.push_back(line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), white));
    from = end + 1;
  }
  // At least 1, so a text of blank lines still gets a valid surface.
  int width = 1;
  for (SDL_Surface* line : lines) {
    width = line != nullptr ? std::max(width, line->w) : width;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
      0, width, std::max(1, box.height * static_cast<int>(lines.size())), 32,
      SDL_PIXELFORMAT_ARGB8888);
  for (size_t i = 0; i < lines.size(); ++i) {
    SDL_Surface* line = lines[i];
    if (line == nullptr) {
      continue;
    }
    if (out != nullptr) {
      // With top 3, box height 15 and a picture 20 high, rows 3 to 17 are copied.
      SDL_Rect from{0, box.top, line->w, std::min(box.height, line->h - box.top)};
      const int x = align == TextHAlign::Left     ? 0
                    : align == TextHAlign::Center ? (width - line->w) / 2
                                                  : width - line->w;
      SDL_Rect to{x, static_cast<int>(i) * box.height, line->w, from.h};
      // Copies colour and alpha unchanged. Blending onto the transparent surface would darken the
      // glyphs' soft edges.
      SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(line, &from, out, &to);
    }
    SDL_FreeSurface(line);
  }
  return out;
}

}  // namespace

SDL_Surface* RenderTextSurface(FontLibrary& fonts, const engine::TextPictureKey& key) {
  const FontFace face = fonts.TextFace(key.text);
  FontMeasure measure(fonts, face);
  const engine::FittedText fitted = engine::FitText(key.text, key.rasterSize, key.wrapWidth,
                                                    key.boxHeight, measure, key.singleLine);
  TTF_Font* font = fonts.Get(face, fitted.size);
  if (!font) {
    return nullptr;
  }
  const FontMeasure::LineBox box = measure.Box(fitted.size);
  // A style change empties the face's glyph cache; links are few.
  if (key.underline) {
    TTF_SetFontStyle(font, TTF_STYLE_UNDERLINE);
  }
  SDL_Surface* surface = nullptr;
  if (fitted.lines == 1 && box.top == 0) {
    surface = TTF_RenderUTF8_Blended(font, fitted.text.c_str(), SDL_Color{255, 255, 255, 255});
  } else {
    surface = RenderLines(font, fitted, box, key.align);
  }
  if (key.underline) {
    // The style stays on the font after this call, so it is put back or later texts would be
    // underlined too.
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
  }
  return surface;
}

bool MeasureText(FontLibrary& fonts, std::string_view text, const engine::TextRaster& raster,
                 int& width, int& height) {
  if (text.empty()) {
    return false;
  }
  const engine::TextPictureKey key(engine::TextPictureView::Of(text, raster));
  SDL_Surface* surface = RenderTextSurface(fonts, key);
  if (surface == nullptr) {
    return false;
  }
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  return true;
}

TextCache::Entry TextCache::Render(const engine::TextPictureKey& key) {
  // Counted before the attempt, so failed renders are included.
  ++rendered_;
  SDL_Surface* surface = RenderTextSurface(fonts_, key);
  if (!surface) {
    engine::Log::Error("render: cannot render text '" + key.text + "' (" + TTF_GetError() + ")");
    return {};
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const Entry entry{texture, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!texture) {
    engine::Log::Error(std::string("render: cannot make a text texture (") + SDL_GetError() + ")");
    return entry;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return entry;
}

const TextCache::Entry* TextCache::Get(std::string_view text, const engine::TextRaster& raster) {
  if (text.empty()) {
    return nullptr;  // nothing to draw, and SDL_ttf refuses it
  }
  if (fonts_.generation() != generation_) {
    // The faces of some texts changed (another language's ideographs): their pictures go.
    cache_.Clear();
    generation_ = fonts_.generation();
  }
  const Entry& entry =
      cache_.Get(engine::TextPictureView::Of(text, raster),
                 [this](const engine::TextPictureKey& key) { return Render(key); });
  // A failed render is an entry without a texture, which the caller sees as null.
  return entry.texture ? &entry : nullptr;
}

}  // namespace platform
