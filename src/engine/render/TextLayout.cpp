#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

struct CodePoint {
  uint32_t value = 0;
  size_t begin = 0;  // bytes
  size_t end = 0;
};

// The code points of UTF-8 text; a byte that starts no valid sequence stands for itself, so
// malformed text still lays out (as the renderer draws it: a replacement glyph).
std::vector<CodePoint> Decode(std::string_view text) {
  std::vector<CodePoint> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = -1;
    uint32_t cp = 0;
    if (b0 < 0x80) {
      extra = 0;
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1;
      cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2;
      cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3;
      cp = b0 & 0x07u;
    }
    bool valid = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    if (!valid) {
      out.push_back({b0, i, i + 1});
      ++i;
      continue;
    }
    const size_t end = i + 1 + static_cast<size_t>(extra);
    out.push_back({cp, i, end});
    i = end;
  }
  return out;
}

bool IsSpace(uint32_t c) {
  return c == 0x20 || c == 0x09 || c == 0x3000;  // the ideographic space breaks as a space does
}

// Chinese and Japanese characters, between any two of which a line may break. Hangul is not
// among them: Korean breaks at its spaces.
bool IsIdeographic(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) ||  // radicals
         (c >= 0x3001 && c <= 0x303F) ||  // CJK symbols and punctuation
         (c >= 0x3040 && c <= 0x30FF) ||  // hiragana, katakana
         (c >= 0x3100 && c <= 0x312F) ||  // bopomofo
         (c >= 0x31A0 && c <= 0x31FF) ||  // bopomofo extended, strokes, katakana extensions
         (c >= 0x3200 && c <= 0x33FF) ||  // enclosed letters, compatibility
         (c >= 0x3400 && c <= 0x4DBF) ||  // extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
         (c >= 0xFF01 && c <= 0xFF60) ||  // full-width forms
         (c >= 0xFF61 && c <= 0xFF9F) ||  // half-width katakana
         (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

// What may not begin a line: closing punctuation, small kana, iteration and long-vowel marks.
bool NoStart(uint32_t c) {
  switch (c) {
    case ')':
    case ']':
    case '}':
    case ',':
    case '.':
    case ':':
    case ';':
    case '!':
    case '?':
    case '%':
    case 0x00BB:  // »
    case 0x2019:
    case 0x201D:  // ’ ”
    case 0x2025:
    case 0x2026:  // ‥ …
    case 0x203C:
    case 0x2047:
    case 0x2048:
    case 0x2049:  // ‼ ⁇ ⁈ ⁉
    case 0x3001:
    case 0x3002:  // 、 。
    case 0x3005:  // 々
    case 0x3009:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x3015:
    case 0x3017:
    case 0x3019:
    case 0x301B:  // closing brackets
    case 0x301C:  // 〜
    case 0x3041:
    case 0x3043:
    case 0x3045:
    case 0x3047:
    case 0x3049:
    case 0x3063:
    case 0x3083:
    case 0x3085:
    case 0x3087:
    case 0x308E:
    case 0x3095:
    case 0x3096:  // small hiragana
    case 0x309D:
    case 0x309E:  // ゝ ゞ
    case 0x30A0:  // ゠
    case 0x30A1:
    case 0x30A3:
    case 0x30A5:
    case 0x30A7:
    case 0x30A9:
    case 0x30C3:
    case 0x30E3:
    case 0x30E5:
    case 0x30E7:
    case 0x30EE:
    case 0x30F5:
    case 0x30F6:  // small katakana
    case 0x30FB:
    case 0x30FC:
    case 0x30FD:
    case 0x30FE:  // ・ ー ヽ ヾ
    case 0xFF01:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
    case 0xFF3D:
    case 0xFF5D:
    case 0xFF5E:
    case 0xFF60:  // full-width closers, ～
    case 0xFF61:
    case 0xFF63:
    case 0xFF64:
    case 0xFF70:  // half-width 。」、ー
      return true;
    default:
      return false;
  }
}

// What may not end a line: opening punctuation.
bool NoEnd(uint32_t c) {
  switch (c) {
    case '(':
    case '[':
    case '{':
    case 0x00AB:  // «
    case 0x2018:
    case 0x201C:  // ‘ “
    case 0x3008:
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0x3014:
    case 0x3016:
    case 0x3018:
    case 0x301A:  // opening brackets
    case 0xFF08:
    case 0xFF3B:
    case 0xFF5B:
    case 0xFF5F:
    case 0xFF62:
      return true;
    default:
      return false;
  }
}

// Whether a line may break between a and b, where b follows a directly.
bool BreakBetween(uint32_t a, uint32_t b) {
  if (IsSpace(b) || NoStart(b)) {
    return false;  // spaces stay with what they follow; closers with what they close
  }
  if (IsSpace(a)) {
    return true;
  }
  if (NoEnd(a)) {
    return false;
  }
  return IsIdeographic(a) || IsIdeographic(b);
}

// An unbreakable run of a paragraph and the spaces after it.
struct Piece {
  size_t begin = 0;
  size_t contentEnd = 0;  // before its trailing spaces
};

std::vector<Piece> PiecesOf(const std::vector<CodePoint>& cps) {
  std::vector<Piece> out;
  if (cps.empty()) {
    return out;
  }
  Piece piece{cps.front().begin, cps.front().begin};
  for (size_t i = 0; i < cps.size(); ++i) {
    if (i > 0 && BreakBetween(cps[i - 1].value, cps[i].value)) {
      out.push_back(piece);
      piece = {cps[i].begin, cps[i].begin};
    }
    if (!IsSpace(cps[i].value)) {
      piece.contentEnd = cps[i].end;
    }
  }
  out.push_back(piece);
  return out;
}

int Width(std::string_view line, int size, TextMeasure& measure) {
  return line.empty() ? 0 : measure.LineWidth(line, size);
}

void BreakParagraph(std::string_view p, int width, int size, TextMeasure& measure, bool breakWords,
                    std::vector<std::string>& lines) {
  const std::vector<CodePoint> cps = Decode(p);
  const std::vector<Piece> pieces = PiecesOf(cps);
  bool open = false;  // a line has begun
  size_t start = 0;
  size_t end = 0;
  auto begin = [&](const Piece& piece) {
    start = piece.begin;
    end = piece.contentEnd;
    open = true;
    if (!breakWords || width <= 0 || Width(p.substr(start, end - start), size, measure) <= width) {
      return;
    }
    // The word alone is wider than the line: a line of as many of its characters as fit (one
    // at least), and so on; the last part goes on with the next pieces.
    for (const CodePoint& cp : cps) {
      if (cp.begin <= start || cp.end > piece.contentEnd) {
        continue;
      }
      if (Width(p.substr(start, cp.end - start), size, measure) > width) {
        lines.emplace_back(p.substr(start, cp.begin - start));
        start = cp.begin;
      }
    }
  };
  for (const Piece& piece : pieces) {
    if (piece.contentEnd == piece.begin) {
      continue;  // spaces alone, at the start of the paragraph
    }
    if (!open) {
      begin(piece);
      continue;
    }
    if (width <= 0 || Width(p.substr(start, piece.contentEnd - start), size, measure) <= width) {
      end = piece.contentEnd;
      continue;
    }
    lines.emplace_back(p.substr(start, end - start));
    begin(piece);
  }
  lines.emplace_back(open ? p.substr(start, end - start) : std::string_view{});
}

}  // namespace

int MinTextSize(int pixelSize) {
  return std::max(1, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * kMinTextScale)));
}

std::vector<std::string> BreakLines(std::string_view text, int width, int pixelSize,
                                    TextMeasure& measure, bool breakWords) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (true) {
    const size_t nl = text.find('\n', from);
    BreakParagraph(text.substr(from, nl == std::string_view::npos ? nl : nl - from), width,
                   pixelSize, measure, breakWords, lines);
    if (nl == std::string_view::npos) {
      break;
    }
    from = nl + 1;
  }
  return lines;
}

namespace {

FittedText Lay(std::string_view text, int size, int boxWidth, int boxHeight, TextMeasure& measure,
               bool breakWords, bool singleLine) {
  FittedText f;
  f.size = size;
  const std::vector<std::string> lines =
      BreakLines(text, singleLine ? 0 : boxWidth, size, measure, breakWords && !singleLine);
  f.lines = static_cast<int>(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      f.text += '\n';
    }
    f.text += lines[i];
    f.width = std::max(f.width, Width(lines[i], size, measure));
  }
  f.height = measure.BlockHeight(std::max(f.lines, 1), size);
  f.fits = (boxWidth <= 0 || f.width <= boxWidth) && (boxHeight <= 0 || f.height <= boxHeight);
  return f;
}

}  // namespace

FittedText FitText(std::string_view text, int pixelSize, int boxWidth, int boxHeight,
                   TextMeasure& measure, bool singleLine) {
  const int size = std::max(1, pixelSize);
  // Most labels are one line that fits: one measurement.
  if (text.find('\n') == std::string_view::npos) {
    const int width = Width(text, size, measure);
    const int height = measure.BlockHeight(1, size);
    if ((boxWidth <= 0 || width <= boxWidth) && (boxHeight <= 0 || height <= boxHeight)) {
      return {size, std::string(text), 1, width, height, true};
    }
  }
  FittedText best = Lay(text, size, boxWidth, boxHeight, measure, false, singleLine);
  if (best.fits) {
    return best;
  }
  // The largest smaller size that fits: a smaller size never needs more room, near enough.
  int lo = MinTextSize(size);
  int hi = size - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    FittedText f = Lay(text, mid, boxWidth, boxHeight, measure, false, singleLine);
    if (f.fits) {
      best = std::move(f);
      found = true;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (found) {
    return best;
  }
  return Lay(text, MinTextSize(size), boxWidth, boxHeight, measure, true, singleLine);
}

}  // namespace engine
