/*
 * Opens fonts through SDL_ttf and caches them by face and pixel size. Open must succeed first: it
 * starts SDL_ttf and loads each face once. Get then serves sizes from fonts_, opening missing ones
 * and closing the least recently used when the cache is full. A counter, useClock_, orders the
 * uses.
 */
#include "platform/text/FontLibrary.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace platform {

FontLibrary::FontLibrary(FontPaths paths) : paths_(std::move(paths)) {
  fonts_.reserve(kMaxOpenFonts + 1);
}

FontLibrary::~FontLibrary() {
  for (Entry& e : fonts_) {
    // Fonts must be closed before TTF_Quit shuts the library down.
    TTF_CloseFont(e.font);
  }
  fonts_.clear();
  if (ttfInit_) {
    TTF_Quit();
  }
}

const std::string& FontLibrary::PathOf(FontFace face) const {
  switch (face) {
    case FontFace::Regular:
      return paths_.regular;
    case FontFace::Bold:
      return paths_.bold;
    case FontFace::Emoji:
      return paths_.emoji;
  }
  assert(false && "unknown font face");
  return paths_.regular;
}

bool FontLibrary::Open(std::string& error) {
  if (open_) {
    return true;
  }
  if (!ttfInit_) {
    if (TTF_Init() != 0) {
      error = std::string("fonts: cannot initialise SDL_ttf: ") + TTF_GetError();
      engine::Log::Error(error);
      return false;
    }
    // Remembered apart from open_, so a retry after a missing font doesn't initialise SDL_ttf
    // twice, and the destructor still shuts it down.
    ttfInit_ = true;
  }
  for (FontFace face : {FontFace::Regular, FontFace::Bold, FontFace::Emoji}) {
    const std::string& path = PathOf(face);
    const int size = face == FontFace::Emoji ? kEmojiStrike : 16;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
      error = "fonts: cannot open " + path + " (" + TTF_GetError() + ")";
      engine::Log::Error(error);
      return false;
    }
    fonts_.push_back({face, size, font, ++useClock_});
  }
  open_ = true;
  return true;
}

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize) {
  if (!open_) {
    return nullptr;
  }
  // Emoji requests all share one cache entry, whatever size is asked for. Other sizes are raised
  // to at least 1.
  const int size = face == FontFace::Emoji ? kEmojiStrike : std::max(1, pixelSize);
  for (Entry& e : fonts_) {
    if (e.face == face && e.size == size) {
      e.lastUse = ++useClock_;
      return e.font;
    }
  }
  TTF_Font* font = TTF_OpenFont(PathOf(face).c_str(), size);
  if (!font) {
    bool& reported = reported_[static_cast<int>(face)];
    // Text may ask for the same font every frame, so the error is logged once for each face.
    if (!reported) {
      reported = true;
      engine::Log::Error("fonts: cannot open " + PathOf(face) + " at " + std::to_string(size) +
                         " px (" + TTF_GetError() + ")");
    }
    return nullptr;
  }
  // The new font is already open, so a failed open evicts nothing. The evicted font's pointer dies
  // here: callers should not keep a result of Get across later calls.
  if (fonts_.size() >= kMaxOpenFonts) {
    auto oldest =
        std::min_element(fonts_.begin(), fonts_.end(),
                         [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    TTF_CloseFont(oldest->font);
    fonts_.erase(oldest);
  }
  fonts_.push_back({face, size, font, ++useClock_});
  return font;
}

uint32_t FontLibrary::FirstCodePoint(std::string_view utf8) {
  if (utf8.empty()) {
    return 0;
  }
  const auto b0 = static_cast<unsigned char>(utf8[0]);
  int extra = 0;
  uint32_t cp = 0;
  if (b0 < 0x80) {
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (utf8.size() < static_cast<size_t>(extra) + 1) {
    return 0;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(utf8[static_cast<size_t>(i)]);
    if ((b & 0xC0) != 0x80) {
      return 0;
    }
    // Each continuation byte adds six bits: F0 9F 98 80 goes 0x0, 0x1F, 0x7D8, 0x1F600.
    cp = (cp << 6) | (b & 0x3F);
  }
  return cp;
}

bool FontLibrary::HasEmojiGlyph(std::string_view utf8) {
  const uint32_t cp = FirstCodePoint(utf8);
  TTF_Font* font = Get(FontFace::Emoji, kEmojiStrike);
  // A code point of 0 stands for empty or malformed text and counts as having no glyph.
  return cp != 0 && font && TTF_GlyphIsProvided32(font, cp) != 0;
}

}  // namespace platform
