/*
 * Opens the game's faces at the pixel sizes asked for, keeps them in a small least-recently-used
 * cache, and picks from a text's code points the face that draws it. Open has to succeed before
 * Get hands out a font; it leaves one entry per face in the same cache, which Get then reuses and
 * may evict. Recency is a counter, not a time: each hit or insertion takes the next value of
 * useClock_, so the smallest lastUse marks the entry to close. Choosing a face for a text needs no
 * open font, only the bytes and the current Han face.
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
  // Fonts have to be closed while SDL_ttf is still initialised, so this loop comes before
  // TTF_Quit. ttfInit_ is tested rather than open_, because Open can fail on a face after TTF_Init
  // has succeeded.
  for (Entry& e : fonts_) {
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
    case FontFace::Japanese:
    case FontFace::Korean:
    case FontFace::Chinese:
      return paths_.cjk;
  }
  assert(false && "unknown font face");
  return paths_.regular;
}

TTF_Font* FontLibrary::OpenFace(FontFace face, int size) const {
  const char* path = PathOf(face).c_str();
  switch (face) {
    case FontFace::Japanese:
      return TTF_OpenFontIndex(path, size, kJapaneseIndex);
    case FontFace::Korean:
      return TTF_OpenFontIndex(path, size, kKoreanIndex);
    case FontFace::Chinese:
      return TTF_OpenFontIndex(path, size, kChineseIndex);
    default:
      return TTF_OpenFont(path, size);
  }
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
    ttfInit_ = true;
  }
  for (FontFace face : {FontFace::Regular, FontFace::Bold, FontFace::Emoji, FontFace::Japanese,
                        FontFace::Korean, FontFace::Chinese}) {
    const std::string& path = PathOf(face);
    // 16 only serves to prove that the face opens; the font stays cached, so a later Get at 16
    // pixels finds it.
    const int size = face == FontFace::Emoji ? kEmojiStrike : 16;
    TTF_Font* font = OpenFace(face, size);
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
  // Normalising the size before the search lets every emoji request share one entry, and turns
  // zero or negative sizes into 1.
  const int size = face == FontFace::Emoji ? kEmojiStrike : std::max(1, pixelSize);
  for (Entry& e : fonts_) {
    if (e.face == face && e.size == size) {
      e.lastUse = ++useClock_;
      return e.font;
    }
  }
  TTF_Font* font = OpenFace(face, size);
  if (!font) {
    bool& reported = reported_[static_cast<int>(face)];
    if (!reported) {
      reported = true;
      engine::Log::Error("fonts: cannot open " + PathOf(face) + " at " + std::to_string(size) +
                         " px (" + TTF_GetError() + ")");
    }
    return nullptr;
  }
  // Eviction waits until the new font has opened, so a failed open costs no cached one. A pointer
  // returned earlier dies when its entry is closed here: callers should ask Get again rather than
  // keep it.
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

// The lead byte gives the number of continuation bytes and the top bits; each continuation byte
// adds six more. C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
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
    cp = (cp << 6) | (b & 0x3F);
  }
  return cp;
}

bool FontLibrary::HasEmojiGlyph(std::string_view utf8) {
  const uint32_t cp = FirstCodePoint(utf8);
  TTF_Font* font = Get(FontFace::Emoji, kEmojiStrike);
  return cp != 0 && font && TTF_GlyphIsProvided32(font, cp) != 0;
}

}  // namespace platform

namespace platform {

namespace {

bool IsHangul(uint32_t c) {
  return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) ||
         (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xD7B0 && c <= 0xD7FF);
}

// Hiragana and katakana, their phonetic extensions and the half-width forms. The half-width ones
// also satisfy IsOtherCjk, so TextFace has to test kana first.
bool IsKana(uint32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0xFF66 && c <= 0xFF9F);
}

// Characters DejaVu lacks that every CJK face has: ideographs, CJK punctuation and symbols,
// bopomofo, full-width forms.
bool IsOtherCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x303F) ||
         (c >= 0x3100 && c <= 0x312F) || (c >= 0x31A0 && c <= 0x31EF) ||
         (c >= 0x3200 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace

// Hangul decides at once, while kana is only remembered, since Hangul may still follow. Ideographs
// mixed with kana set both flags and give Japanese; ideographs alone give the Han face.
FontFace FontLibrary::TextFace(std::string_view utf8) const {
  bool kana = false;
  bool other = false;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // A stray byte counts as length 1, so the loop always advances. A sequence cut off by the end
    // is clipped by substr, decodes to 0 and matches no script.
    const size_t n = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    if (n > 1) {
      const uint32_t c = FirstCodePoint(utf8.substr(i, n));
      if (IsHangul(c)) {
        return FontFace::Korean;
      }
      kana = kana || IsKana(c);
      other = other || IsOtherCjk(c);
    }
    i += n;
  }
  return kana ? FontFace::Japanese : other ? hanFace_ : FontFace::Regular;
}

void FontLibrary::SetHanFace(FontFace face) {
  // Setting the same face again leaves generation_ alone, so caches keyed on it are not thrown
  // away for nothing.
  if (face != hanFace_) {
    hanFace_ = face;
    ++generation_;
  }
}

}  // namespace platform
