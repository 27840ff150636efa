#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a label's text is laid into its box, the same on every renderer: broken into lines that fit
// the box's width, and drawn smaller when the lines do not fit its height (or a word its width),
// down to kMinTextScale of its size. A renderer measures with its own face (TextMeasure); the
// rules of where a line may break and how far a text shrinks are here, once.
//
// A line breaks after spaces, at explicit line breaks ("\n"), and on both sides of a Chinese or
// Japanese character (ideographs, kana, their punctuation and full-width forms), which are
// written without spaces; but never before closing punctuation, small kana or the long-vowel mark
// ("。", "」", "ッ", "ー", "!"), nor after opening punctuation ("「", "("). Korean is written with
// spaces between words and breaks there, as Latin and Cyrillic do. A no-break space (U+00A0,
// U+202F: French puts one before "!" and ":") never breaks. A word wider than the line is broken
// between its characters only when the text cannot shrink any further.

// Measures text in one face at whole-pixel sizes, as the renderer rasterises it.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // The width in pixels of one line (no line break in it) at pixelSize.
  virtual int LineWidth(std::string_view line, int pixelSize) = 0;
  // The height in pixels of a block of lines lines at pixelSize (lines >= 1).
  virtual int BlockHeight(int lines, int pixelSize) = 0;
};

// The smallest share of its size a text is shrunk to; below it a label would be hard to read,
// and a text that needs more is too long for its box (the layout test reports it).
inline constexpr float kMinTextScale = 0.6f;

// The smallest pixel size a text of pixelSize shrinks to (at least 1).
int MinTextSize(int pixelSize);

// The text broken into lines no wider than width pixels at pixelSize (width <= 0: only at its
// line breaks), breaking inside a word that is wider than the line alone only with breakWords.
// Spaces at a break go; a line that holds only a too-wide word is kept whole without breakWords.
std::vector<std::string> BreakLines(std::string_view text, int width, int pixelSize,
                                    TextMeasure& measure, bool breakWords);

// A text laid into its box.
struct FittedText {
  int size = 0;        // the pixel size it is drawn at
  std::string text{};  // its lines, joined by "\n"
  int lines = 0;
  int width = 0;   // pixels, of the widest line
  int height = 0;  // pixels, of the block
  // Inside the box at size; false when even at MinTextSize it is not (it is drawn so, spilling).
  bool fits = true;
};

// Lays the text into a box of boxWidth x boxHeight pixels at pixelSize, or at the largest smaller
// size from MinTextSize up at which its lines fit (a side <= 0 does not limit). At MinTextSize
// it breaks words too. A singleLine text breaks only at its line breaks: too wide, it only
// shrinks.
FittedText FitText(std::string_view text, int pixelSize, int boxWidth, int boxHeight,
                   TextMeasure& measure, bool singleLine = false);

}  // namespace engine
