#include "platform/render/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace platform {

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, size_t capacity)
    : renderer_(renderer), fonts_(fonts), cache_(capacity) {}

void TextCache::DestroyTexture::operator()(Entry& entry) const {
  if (entry.texture) {
    SDL_DestroyTexture(entry.texture);
  }
}

SDL_Surface* RenderTextSurface(FontLibrary& fonts, const std::string& text, int rasterSize,
                               int wrapWidth, TextHAlign align) {
  TTF_Font* font = fonts.Get(FontFace::Regular, rasterSize);
  if (!font || text.empty()) {
    return nullptr;
  }
  const SDL_Color white{255, 255, 255, 255};
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(font, text.c_str(), &w, &h);
  const bool breaks = text.find('\n') != std::string::npos;
  if (breaks || (wrapWidth > 0 && w > wrapWidth)) {
    TTF_SetFontWrappedAlign(font, align == TextHAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextHAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                : TTF_WRAPPED_ALIGN_RIGHT);
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                          static_cast<Uint32>(std::max(0, wrapWidth)));
  }
  return TTF_RenderUTF8_Blended(font, text.c_str(), white);
}

bool MeasureText(FontLibrary& fonts, const std::string& text, int rasterSize, int wrapWidth,
                 TextHAlign align, int& width, int& height) {
  SDL_Surface* surface = RenderTextSurface(fonts, text, rasterSize, wrapWidth, align);
  if (surface == nullptr) {
    return false;
  }
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  return true;
}

TextCache::Entry TextCache::Render(const engine::TextPictureKey& key) {
  ++rendered_;
  if (!fonts_.Get(FontFace::Regular, key.rasterSize)) {
    return {};
  }
  SDL_Surface* surface =
      RenderTextSurface(fonts_, key.text, key.rasterSize, key.wrapWidth, key.align);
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

const TextCache::Entry* TextCache::Get(std::string_view text, int rasterSize, int wrapWidth,
                                       TextHAlign align) {
  if (text.empty()) {
    return nullptr;  // nothing to draw, and SDL_ttf refuses it
  }
  const Entry& entry =
      cache_.Get(engine::TextPictureView{text, rasterSize, wrapWidth, align},
                 [this](const engine::TextPictureKey& key) { return Render(key); });
  return entry.texture ? &entry : nullptr;
}

}  // namespace platform
