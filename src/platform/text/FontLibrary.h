#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// DejaVu draws Latin, Greek and Cyrillic; the three CJK faces are one collection's Japanese,
// Korean and simplified Chinese faces, each of which also has the others' characters, drawn as
// that region writes them.
enum class FontFace { Regular, Bold, Emoji, Japanese, Korean, Chinese };

// Where the faces live. The defaults are Debian's DejaVu, Noto Color Emoji and Noto CJK packages.
struct FontPaths {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  // A collection: its faces are picked by index (kJapaneseIndex …).
  std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
};

// The game's fonts, opened at the pixel sizes asked for and kept while recently used. Text and
// generated art share it. SDL_ttf is initialised by Open and shut down with the library.
//
// A text is drawn in one face, the one TextFace picks from its characters: the regular face
// unless it holds Chinese, Japanese or Korean characters.
class FontLibrary {
 public:
  // The faces of Noto Sans CJK's collection.
  static constexpr int kJapaneseIndex = 0;
  static constexpr int kKoreanIndex = 1;
  static constexpr int kChineseIndex = 2;
  // The colour emoji face is a bitmap font with a single strike; it only opens at this size
  // (glyphs come out about 136 pixels high).
  static constexpr int kEmojiStrike = 109;
  // Open sizes kept at once; the least recently used one is closed beyond that.
  static constexpr size_t kMaxOpenFonts = 24;

  explicit FontLibrary(FontPaths paths = {});
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary();

  // Initialises SDL_ttf and proves that every face opens (the CJK ones too, so a missing package
  // shows at start and not when a player picks Japanese). On failure returns false with a line
  // naming the missing file in `error` (also logged).
  bool Open(std::string& error);
  bool isOpen() const { return open_; }

  // The face at that pixel size (the emoji face ignores the size: see kEmojiStrike). Null when
  // the library is not open or the face cannot be opened (logged once per face).
  TTF_Font* Get(FontFace face, int pixelSize);

  // Whether the emoji face draws the first code point of the UTF-8 text.
  bool HasEmojiGlyph(std::string_view utf8);

  // The face a text is drawn in: Korean when it holds Hangul, Japanese when it holds kana, the
  // Han face (below) when it holds other CJK characters (ideographs, their punctuation, full-width
  // forms), else the regular face.
  FontFace TextFace(std::string_view utf8) const;
  // The face of texts whose CJK characters are all ideographs, which each language writes its
  // own way: the face of the language being played (Japanese for Japanese, Korean for Korean,
  // Chinese for the rest). Changing it bumps generation().
  void SetHanFace(FontFace face);
  FontFace hanFace() const { return hanFace_; }
  // Bumped whenever TextFace may answer differently; a cache of text pictures starts afresh.
  uint32_t generation() const { return generation_; }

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

  static constexpr int kFaces = 6;

  TTF_Font* OpenFace(FontFace face, int size) const;

  FontPaths paths_{};
  std::vector<Entry> fonts_{};
  uint64_t useClock_ = 0;
  bool open_ = false;
  bool ttfInit_ = false;
  bool reported_[kFaces]{};
  FontFace hanFace_ = FontFace::Chinese;
  uint32_t generation_ = 0;
};

}  // namespace platform
