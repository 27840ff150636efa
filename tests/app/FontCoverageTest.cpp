// The desktop's faces draw every character the game shows in every language: each text of each
// table, the language list's own names and the marks the code adds (the video triangle, the
// close cross), in the face the text cache picks for it. A missing glyph would show as a box.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/services/Languages.h"
#include "platform/SdlHeadless.h"
#include "platform/text/FontLibrary.h"

namespace {

std::vector<uint32_t> CodePoints(const std::string& utf8) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    out.push_back(platform::FontLibrary::FirstCodePoint(utf8.substr(i, n)));
    i += n;
  }
  return out;
}

class FontCoverageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseHeadlessSdlDrivers();
    std::string error;
    ASSERT_TRUE(fonts.Open(error)) << error;
  }

  // Every character of the text is in the face the text cache draws it in.
  void ExpectDrawn(const std::string& text, const std::string& where) {
    const platform::FontFace face = fonts.TextFace(text);
    TTF_Font* font = fonts.Get(face, 24);
    ASSERT_NE(font, nullptr) << where;
    for (uint32_t cp : CodePoints(text)) {
      if (cp == '\n') {
        continue;
      }
      EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
          << where << ": U+" << std::hex << std::uppercase << cp << " of \"" << text
          << "\" is not in face " << static_cast<int>(face);
    }
  }

  platform::FontLibrary fonts;
};

TEST_F(FontCoverageTest, EveryTextOfEveryTableIsInTheFaceItIsDrawnIn) {
  for (const game::Language& language : game::Languages()) {
    std::ifstream file(std::string(MERGEGAME_ASSET_DIR) + "/i18n/" + std::string(language.table) +
                       ".json");
    ASSERT_TRUE(file) << language.table;
    std::stringstream text;
    text << file.rdbuf();
    const nlohmann::json table = nlohmann::json::parse(text.str());
    // The Han face of the language, as the session sets it.
    fonts.SetHanFace(language.table == "Japanese" ? platform::FontFace::Japanese
                     : language.table == "Korean" ? platform::FontFace::Korean
                                                  : platform::FontFace::Chinese);
    for (const auto& [term, value] : table.items()) {
      const std::string s = value.get<std::string>();
      ExpectDrawn(s, std::string(language.table) + " " + term);
      // A video button's caption begins with the triangle.
      ExpectDrawn("\xE2\x96\xB6 " + s, std::string(language.table) + " video " + term);
    }
    ExpectDrawn(std::string(language.nativeName),
                "the list's name of " + std::string(language.table));
  }
  ExpectDrawn("\xC3\x97", "the close cross");
}

TEST_F(FontCoverageTest, ATextIsDrawnInTheFaceOfItsScript) {
  using platform::FontFace;
  fonts.SetHanFace(FontFace::Chinese);
  EXPECT_EQ(fonts.TextFace("Merge"), FontFace::Regular);
  EXPECT_EQ(fonts.TextFace("Слияние ×3"), FontFace::Regular);
  EXPECT_EQ(fonts.TextFace("Türkçe"), FontFace::Regular);
  EXPECT_EQ(fonts.TextFace("\xE2\x96\xB6 Take"), FontFace::Regular);
  EXPECT_EQ(fonts.TextFace("한국어"), FontFace::Korean);
  EXPECT_EQ(fonts.TextFace("合体しよう"), FontFace::Japanese);  // kana: Japanese
  EXPECT_EQ(fonts.TextFace("ゲーム"), FontFace::Japanese);
  EXPECT_EQ(fonts.TextFace("合并元素"), FontFace::Chinese);  // ideographs alone: the Han face
  EXPECT_EQ(fonts.TextFace("x3收入"), FontFace::Chinese);
  EXPECT_EQ(fonts.TextFace("！"), FontFace::Chinese);  // full-width forms
  const uint32_t before = fonts.generation();
  fonts.SetHanFace(FontFace::Japanese);
  EXPECT_NE(fonts.generation(), before);
  EXPECT_EQ(fonts.TextFace("日本語"), FontFace::Japanese);
  EXPECT_EQ(fonts.TextFace("简体中文"), FontFace::Japanese);  // the list's names follow the game's
  const uint32_t same = fonts.generation();
  fonts.SetHanFace(FontFace::Japanese);
  EXPECT_EQ(fonts.generation(), same);
}

}  // namespace
