// Where a text's lines break and how far it shrinks to stay inside its box, over a measure with
// simple numbers: a Latin, Cyrillic or Hangul character is half the size wide, a Chinese or
// Japanese one the whole size, and a line is the size high.
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BlockMeasure final : public engine::TextMeasure {
 public:
  int LineWidth(std::string_view line, int size) override {
    ++calls;
    int halves = 0;
    for (size_t i = 0; i < line.size();) {
      const auto b = static_cast<unsigned char>(line[i]);
      const size_t n = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
      // Three-byte sequences from U+3000 up to before Hangul (E3..E9 lead bytes) are CJK here.
      halves += (n == 3 && b >= 0xE3 && b <= 0xE9) || (n == 3 && b == 0xEF) ? 2 : 1;
      i += n;
    }
    return halves * size / 2;
  }
  int BlockHeight(int lines, int size) override { return lines * size; }
  int calls = 0;
};

struct BreakCase {
  const char* what;
  std::string text;
  int width;  // pixels, at size 20: 10 per Latin character, 20 per CJK one
  std::vector<std::string> lines;
};

const BreakCase kBreakCases[] = {
    {"one line that fits", "Take it", 200, {"Take it"}},
    {"at the last space that fits",
     "Merge two equal elements",
     100,
     {"Merge two", "equal", "elements"}},
    {"spaces at a break go", "Merge   two", 60, {"Merge", "two"}},
    {"leading spaces go", "  Merge", 200, {"Merge"}},
    {"line breaks are kept, empty lines too", "One\n\nTwo", 200, {"One", "", "Two"}},
    {"no width: only line breaks",
     "Merge two equal elements\nnow",
     0,
     {"Merge two equal elements", "now"}},
    {"a word wider than the line stays whole", "Zeitsprung ok", 50, {"Zeitsprung", "ok"}},
    {"Cyrillic breaks at spaces", "Соедините два", 100, {"Соедините", "два"}},
    {"Japanese breaks between any two characters",
     "同じ要素を合体",
     60,
     {"同じ要", "素を合", "体"}},
    {"Chinese too", "拖动合并元素", 80, {"拖动合并", "元素"}},
    {"no line begins with a closing mark", "要素を合体！", 100, {"要素を合", "体！"}},
    {"nor with a full stop or comma", "合体して、集めよう。", 80, {"合体し", "て、集め", "よう。"}},
    {"nor with a small kana", "ドラッグ", 40, {"ド", "ラッ", "グ"}},
    {"the long-vowel mark stays with what it lengthens", "ルール", 40, {"ルー", "ル"}},
    {"no line ends with an opening bracket", "を「合体」", 40, {"を", "「合", "体」"}},
    {"Latin beside CJK breaks between them", "收入abc", 50, {"收入", "abc"}},
    {"Korean breaks at its spaces, not between syllables",
     "같은 요소를 합치세요",
     50,
     {"같은", "요소를", "합치세요"}},
    {"a no-break space holds", "Super\u202F!", 50, {"Super\u202F!"}},
    {"a closer after a plain space stays on its line", "Super !", 60, {"Super !"}},
    {"the ideographic space breaks as a space", "要素\u3000合体", 50, {"要素", "合体"}},
    {"malformed bytes lay out as characters", "ab\xFF\xFE cd", 40, {"ab\xFF\xFE", "cd"}},
};

TEST(TextLayoutTest, LinesBreakWhereTheirScriptAllows) {
  for (const BreakCase& c : kBreakCases) {
    BlockMeasure m;
    EXPECT_EQ(engine::BreakLines(c.text, c.width, 20, m, false), c.lines) << c.what;
  }
}

TEST(TextLayoutTest, AWordIsBrokenBetweenItsCharactersOnlyWhenAsked) {
  BlockMeasure m;
  const std::vector<std::string> broken{"Zeits", "prung", "ok"};
  EXPECT_EQ(engine::BreakLines("Zeitsprung ok", 50, 20, m, true), broken);
  // One character wider than the line still makes a line of its own.
  const std::vector<std::string> wide{"W", "W"};
  EXPECT_EQ(engine::BreakLines("WW", 5, 20, m, true), wide);
}

struct FitCase {
  const char* what;
  std::string text;
  int size;
  int boxWidth;
  int boxHeight;
  int fittedSize;
  std::string fitted;
  bool fits;
};

const FitCase kFitCases[] = {
    {"fits as it is", "Take it", 20, 200, 30, 20, "Take it", true},
    {"wraps inside the box", "Merge two elements", 20, 100, 40, 20, "Merge two\nelements", true},
    // Three lines at 20 are 60 high; at 14 the second line holds 14 characters: two, 28 high.
    {"shrinks until the lines fit the height", "Merge two equal elements", 20, 100, 30, 14,
     "Merge two\nequal elements", true},
    {"shrinks a word wider than the box", "Zeitsprung", 20, 80, 40, 16, "Zeitsprung", true},
    {"a box without height only wraps", "Merge two elements", 20, 100, 0, 20, "Merge two\nelements",
     true},
    {"a box without width never wraps", "Merge two elements", 20, 0, 30, 20, "Merge two elements",
     true},
    // Even at 12 (0.6 of 20) it is too wide: its words break, and it says it does not fit.
    {"no smaller than 0.6 of its size", "Zeitsprungmaschine", 20, 80, 20, 12,
     "Zeitsprungmas\nchine", false},
    {"one line only shrinks", "Merge two elements", 20, 100, 40, 12, "Merge two elements", false},
    {"one line only, where it can", "Merge two", 20, 80, 40, 17, "Merge two", true},
    {"CJK shrinks and breaks between characters", "同じ要素を合体しよう", 20, 90, 40, 18,
     "同じ要素を\n合体しよう", true},
};

TEST(TextLayoutTest, ATextShrinksToTheLargestSizeAtWhichItFitsItsBox) {
  for (const FitCase& c : kFitCases) {
    BlockMeasure m;
    const bool oneLine = std::string_view(c.what).rfind("one line", 0) == 0;
    const engine::FittedText f =
        engine::FitText(c.text, c.size, c.boxWidth, c.boxHeight, m, oneLine);
    EXPECT_EQ(f.size, c.fittedSize) << c.what;
    EXPECT_EQ(f.text, c.fitted) << c.what;
    EXPECT_EQ(f.fits, c.fits) << c.what;
    EXPECT_EQ(f.lines, static_cast<int>(std::count(c.fitted.begin(), c.fitted.end(), '\n')) + 1)
        << c.what;
    EXPECT_EQ(f.height, m.BlockHeight(f.lines, f.size)) << c.what;
    if (c.fits) {
      EXPECT_LE(f.width, c.boxWidth > 0 ? c.boxWidth : f.width) << c.what;
      EXPECT_LE(f.height, c.boxHeight > 0 ? c.boxHeight : f.height) << c.what;
    }
  }
}

TEST(TextLayoutTest, AFittingLineIsMeasuredOnce) {
  BlockMeasure m;
  const engine::FittedText f = engine::FitText("Collect", 40, 400, 60, m);
  EXPECT_EQ(f.size, 40);
  EXPECT_EQ(m.calls, 1);
}

TEST(TextLayoutTest, TheSmallestSizeIsSixTenthsRoundedUp) {
  EXPECT_EQ(engine::MinTextSize(20), 12);
  EXPECT_EQ(engine::MinTextSize(46), 28);
  EXPECT_EQ(engine::MinTextSize(1), 1);
  EXPECT_EQ(engine::MinTextSize(0), 1);
}

}  // namespace
