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

TextCache::Entry TextCache::Render(const engine::TextPictureKey& key) {
  ++rendered_;
  TTF_Font* font = fonts_.Get(FontFace::Regular, key.rasterSize);
  if (!font) {
    return {};
  }
  const SDL_Color white{255, 255, 255, 255};
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(font, key.text.c_str(), &w, &h);
  const bool breaks = key.text.find('\n') != std::string::npos;
  SDL_Surface* surface = nullptr;
  if (breaks || (key.wrapWidth > 0 && w > key.wrapWidth)) {
    TTF_SetFontWrappedAlign(font, key.align == TextHAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : key.align == TextHAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                    : TTF_WRAPPED_ALIGN_RIGHT);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white,
                                             static_cast<Uint32>(std::max(0, key.wrapWidth)));
  } else {
    surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), white);
  }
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
