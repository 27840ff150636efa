#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FontFace { Regular, Bold, Emoji };

// Where the faces live. The defaults are Debian's DejaVu and Noto Color Emoji packages.
struct FontPaths {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
};

// The game's fonts, opened at the pixel sizes asked for and kept while recently used. Text and
// generated art share it. SDL_ttf is initialised by Open and shut down with the library.
class FontLibrary {
 public:
  // The colour emoji face is a bitmap font with a single strike; it only opens at this size
  // (glyphs come out about 136 pixels high).
  static constexpr int kEmojiStrike = 109;
  // Open sizes kept at once; the least recently used one is closed beyond that.
  static constexpr size_t kMaxOpenFonts = 24;

  explicit FontLibrary(FontPaths paths = {});
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary();

  // Initialises SDL_ttf and proves that every face opens. On failure returns false with a line
  // naming the missing file in `error` (also logged).
  bool Open(std::string& error);
  bool isOpen() const { return open_; }

  // The face at that pixel size (the emoji face ignores the size: see kEmojiStrike). Null when
  // the library is not open or the face cannot be opened (logged once per face).
  TTF_Font* Get(FontFace face, int pixelSize);

  // Whether the emoji face draws the first code point of the UTF-8 text.
  bool HasEmojiGlyph(std::string_view utf8);

  const FontPaths& paths() const { return paths_; }

  // The first code point of UTF-8 text; 0 for empty or malformed text.
  static uint32_t FirstCodePoint(std::string_view utf8);

 private:
  struct Entry {
    FontFace face = FontFace::Regular;
    int size = 0;
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };

  const std::string& PathOf(FontFace face) const;

  FontPaths paths_{};
  std::vector<Entry> fonts_{};
  uint64_t useClock_ = 0;
  bool open_ = false;
  bool ttfInit_ = false;
  bool reported_[3]{};
};

}  // namespace platform
