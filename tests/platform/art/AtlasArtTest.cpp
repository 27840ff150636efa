/*
 * Checks that art read back from an exported atlas index matches the art the desktop paints
 * itself. The suite paints and packs a few element pictures once, writes the atlas to a temporary
 * directory, and keeps that path and the text of atlas.json for every test. Each test gets its own
 * desktop library and its own atlas-backed one loaded from the shared export, and most tests
 * compare what the two hand out. The refusal tests instead edit or cut a copy of the index text
 * and expect parsing to fail with a reason. No test changes the export itself, so the tests can
 * run in any order.
 */
#include "platform/art/AtlasArt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "../PlatformFixture.h"
#include "engine/render/SpriteLibrary.h"
#include "platform/art/ArtLibrary.h"
#include "platform/art/ArtNames.h"

namespace platform_test {
namespace {

using platform::ArtAtlas;
using platform::AtlasArt;
using platform::AtlasRegion;

const std::string kSpark = "\xE2\x9C\xA8";       // family 0, rank 0
const std::string kFire = "\xF0\x9F\x94\xA5";    // family 0, rank 1
const std::string kSprout = "\xF0\x9F\x8C\xB1";  // family 1, rank 0
const std::string kLock = "\xF0\x9F\x94\x92";    // a shop icon: no badge

// A real export: the desktop's art for a few elements and a shop icon, packed and written as
// `--export-art` writes it, then read back by the browser's art. Both are kept to compare.
class AtlasArtTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The font holder and the library that paints the pictures are
  // locals, so nothing of them outlives this method; only the files on disk and the copied index
  // text do.
  static void SetUpTestSuite() {
    std::unique_ptr<platform::FontLibrary> holder;
    platform::FontLibrary& fonts = OpenFonts(holder);
    std::string error;
    auto art = platform::ArtLibrary::Create(fonts, "brimvale", error);
    ASSERT_TRUE(art) << error;
    std::vector<ArtAtlas::Element> elements = {
        {kSpark, 0, 0}, {kFire, 0, 1}, {kSprout, 1, 0}, {kLock, 0, -1}};
    for (const auto& e : elements) {
      // Each picture is painted with the same name, family and rank that the list then gives to
      // Pack.
      ASSERT_TRUE(art->ElementSprite(e.name, e.family, e.rank, error)) << error;
    }
    ArtAtlas atlas;
    ASSERT_TRUE(ArtAtlas::Pack(*art, elements, atlas, error)) << error;
    // The process id in the name keeps two runs of the test program at the same time from writing
    // into, or deleting, each other's directory.
    dir_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                     ("atlas-art-test-" + std::to_string(getpid())));
    ASSERT_TRUE(atlas.Write(dir_->string(), "brimvale", error)) << error;
    std::ifstream in(*dir_ / "atlas.json", std::ios::binary);
    // The empty braces become a default stream iterator, which marks the end of input, so the
    // string receives the whole file. The stream is binary, so the bytes arrive unchanged for the
    // tests that cut the text at exact offsets.
    index_ = new std::string((std::istreambuf_iterator<char>(in)), {});
  }

  static void TearDownTestSuite() {
    // The directory goes first, because its path is read from dir_, which the next line frees.
    std::filesystem::remove_all(*dir_);
    delete dir_;
    delete index_;
  }

  // Uses EXPECT because gtest's fatal assertions return from the function and cannot be used in a
  // constructor. A failed load therefore leaves a null pointer behind, which is why the tests
  // begin by asserting the pointers they use.
  AtlasArtTest() : fonts_(OpenFonts(holder_)) {
    std::string error;
    desktop_ = platform::ArtLibrary::Create(fonts_, "brimvale", error);
    EXPECT_TRUE(desktop_) << error;
    browser_ = AtlasArt::Load((*dir_ / "atlas.json").string(), error);
    EXPECT_TRUE(browser_) << error;
  }

  // Parses text that must be refused and returns the reason, so that a caller can look for a
  // particular word in it. The error starts empty, so a non-empty one was written by Parse, and it
  // must fit on one line. Only the first 200 characters of the text go into a failure message,
  // since a real index can be long.
  static std::string Refusal(const std::string& text) {
    std::string error;
    EXPECT_FALSE(AtlasArt::Parse(text, error)) << text.substr(0, 200);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    return error;
  }

  // Parses the kept text anew on each call, so a test may edit the result without touching what
  // the next case starts from.
  static nlohmann::json Index() { return nlohmann::json::parse(*index_); }

  // Static because gtest builds a new fixture object for each test while the export is made only
  // once.
  static std::filesystem::path* dir_;
  static std::string* index_;
  // Must stay declared before fonts_: members are initialised in declaration order, and the
  // constructor passes this holder to OpenFonts while initialising fonts_.
  std::unique_ptr<platform::FontLibrary> holder_;
  platform::FontLibrary& fonts_;
  std::unique_ptr<platform::ArtLibrary> desktop_;
  std::unique_ptr<AtlasArt> browser_;
};

std::filesystem::path* AtlasArtTest::dir_ = nullptr;
std::string* AtlasArtTest::index_ = nullptr;

// Compares everything that decides how a sprite is laid out, but not the texture, which differs by
// design: the atlas art's texture is a region of the atlas. The floating-point values are compared
// exactly, so a pivot or scale must survive the trip through JSON without rounding.
void ExpectSameSprite(const engine::Sprite& desktop, const engine::Sprite& browser) {
  EXPECT_EQ(browser.name, desktop.name);
  EXPECT_EQ(browser.width, desktop.width) << desktop.name;
  EXPECT_EQ(browser.height, desktop.height) << desktop.name;
  EXPECT_EQ(browser.pixelsPerUnit, desktop.pixelsPerUnit) << desktop.name;
  EXPECT_EQ(browser.pivot.x, desktop.pivot.x) << desktop.name;
  EXPECT_EQ(browser.pivot.y, desktop.pivot.y) << desktop.name;
}

TEST_F(AtlasArtTest, EveryPictureIsTheDesktopsSpriteWithItsRectangleAndBorder) {
  ASSERT_TRUE(browser_ && desktop_);
  EXPECT_EQ(browser_->palette().name, "brimvale");
  EXPECT_EQ(browser_->palette().backgroundBottom.r, desktop_->palette().backgroundBottom.r);
  std::string error;
  const nlohmann::json index = Index();
  EXPECT_EQ(browser_->width(), index["width"]);
  EXPECT_EQ(browser_->height(), index["height"]);
  for (const auto& info : platform::art_names::All()) {
    auto d = desktop_->Sprite(info.name, error);
    auto b = browser_->Sprite(info.name, error);
    ASSERT_TRUE(d && b) << info.name << ": " << error;
    ExpectSameSprite(*d, *b);
    EXPECT_EQ(browser_->Sprite(info.name, error), b) << "one shared sprite per name";

    // The sprite carries its rectangle, which is the one the export wrote, and the border the
    // desktop's pixels carry.
    const auto* region = static_cast<const AtlasRegion*>(b->texture.get());
    ASSERT_NE(region, nullptr) << info.name;
    // Comparing addresses shows that the sprite points at the very region the art keeps under that
    // name, not at a copy. The cast above holds only for sprites from the atlas art.
    EXPECT_EQ(region, browser_->Region(info.name));
    auto pixels = desktop_->Pixels(info.name, error);
    ASSERT_TRUE(pixels) << error;
    EXPECT_EQ(region->border, pixels->border()) << info.name;
    EXPECT_EQ(region->width, pixels->width()) << info.name;
    EXPECT_EQ(region->height, pixels->height()) << info.name;
    // The entry is looked up by name, so the test does not depend on the order in which the export
    // lists its sprites.
    const auto entry = std::find_if(index["sprites"].begin(), index["sprites"].end(),
                                    [&](const auto& e) { return e["name"] == info.name; });
    ASSERT_NE(entry, index["sprites"].end());
    EXPECT_EQ(region->x, (*entry)["x"]);
    EXPECT_EQ(region->y, (*entry)["y"]);
  }

  struct Case {
    std::string emoji;
    int family;
    int rank;
  };
  // These are the same four name, family and rank combinations the suite exported. Another
  // combination would fail on the atlas side, which cannot paint one on request.
  for (const Case& c :
       {Case{kSpark, 0, 0}, Case{kFire, 0, 1}, Case{kSprout, 1, 0}, Case{kLock, 0, -1}}) {
    auto d = desktop_->ElementSprite(c.emoji, c.family, c.rank, error);
    auto b = browser_->ElementSprite(c.emoji, c.family, c.rank, error);
    ASSERT_TRUE(d && b) << c.emoji << ": " << error;
    ExpectSameSprite(*d, *b);
    EXPECT_EQ(browser_->ElementSprite(c.emoji, c.family, c.rank, error), b);
    EXPECT_EQ(b->texture.get(), browser_->Region(c.emoji));
  }
}

TEST_F(AtlasArtTest, TilesAreTheDesktopsWithTheWaterAnimating) {
  ASSERT_TRUE(browser_ && desktop_);
  std::string error;
  for (const char* name : {"tile_water", "tile_grass", "tile_gold", "tile_add"}) {
    auto d = desktop_->MakeTile(name, error);
    auto b = browser_->MakeTile(name, error);
    ASSERT_TRUE(d && b) << error;
    ExpectSameSprite(*d->sprite, *b->sprite);
    EXPECT_EQ(b->animated(), d->animated()) << name;
    EXPECT_EQ(b->framesPerSecond, d->framesPerSecond) << name;
    ASSERT_EQ(b->frames.size(), d->frames.size()) << name;
    // For a still tile without frames this loop does nothing, and the size check above has already
    // made sure that both sides agree on that.
    for (size_t i = 0; i < b->frames.size(); ++i) {
      ExpectSameSprite(*d->frames[i], *b->frames[i]);
    }
    // Half a second in, both show the same frame.
    EXPECT_EQ(b->SpriteAt(0.5)->name, d->SpriteAt(0.5)->name) << name;
  }
  // Comparing with the desktop alone would also pass if both sides lost the animation, so the
  // water is checked on its own.
  EXPECT_TRUE(browser_->MakeTile("tile_water", error)->animated());
}

TEST_F(AtlasArtTest, RegistersWhatTheDesktopRegisters) {
  ASSERT_TRUE(browser_ && desktop_);
  std::string error;
  engine::SpriteLibrary fromDesktop, fromBrowser;
  // Both libraries are cast to their common base because a braced list needs one element type.
  // Each is asked for the fire picture before registering, so that there is an element to register
  // besides the named art.
  for (platform::GameArt* art : {static_cast<platform::GameArt*>(desktop_.get()),
                                 static_cast<platform::GameArt*>(browser_.get())}) {
    ASSERT_TRUE(art->ElementSprite(kFire, 0, 1, error)) << error;
  }
  desktop_->RegisterAll(fromDesktop);
  browser_->RegisterAll(fromBrowser);
  EXPECT_EQ(fromBrowser.size(), fromDesktop.size());
  for (const auto& info : platform::art_names::All()) {
    ExpectSameSprite(*fromDesktop.Get(info.name), *fromBrowser.Get(info.name));
  }
  // The registered sprite must be the same shared object that ElementSprite hands out, while the
  // desktop's can only be equal in its values.
  EXPECT_EQ(fromBrowser.Get(kFire), browser_->ElementSprite(kFire, 0, 1, error));
  ExpectSameSprite(*fromDesktop.Get(kFire), *fromBrowser.Get(kFire));
}

TEST_F(AtlasArtTest, NamesTheAtlasLacksFailWithAReason) {
  ASSERT_TRUE(browser_);
  std::string error;
  EXPECT_FALSE(browser_->Sprite("tile_lava", error));
  EXPECT_NE(error.find("'tile_lava'"), std::string::npos) << error;
  // Cleared before each new check, so that a message left over from the previous failure cannot
  // satisfy the next one.
  error.clear();
  EXPECT_FALSE(browser_->MakeTile("tile_lava", error));
  EXPECT_NE(error.find("'tile_lava'"), std::string::npos) << error;
  // An element's picture is handed out as an element, as on the desktop.
  EXPECT_FALSE(browser_->Sprite(kSpark, error));
  // An emoji the export did not paint, and one painted for another rank (the browser cannot
  // repaint it).
  error.clear();
  EXPECT_FALSE(browser_->ElementSprite("\xF0\x9F\x90\xA2", 0, 0, error));
  EXPECT_NE(error.find("no element picture"), std::string::npos) << error;
  error.clear();
  // The export holds this emoji as family 0, rank 0, so asking for rank 3, or for family 1 below,
  // must fail even though a picture of that name exists.
  EXPECT_FALSE(browser_->ElementSprite(kSpark, 0, 3, error));
  EXPECT_NE(error.find("rank 3"), std::string::npos) << error;
  EXPECT_FALSE(browser_->ElementSprite(kSpark, 1, 0, error));
  EXPECT_EQ(browser_->Region("tile_lava"), nullptr);

  // A water tile whose frames the atlas lacks is refused, not shown as a still half-tile.
  nlohmann::json index = Index();
  auto& sprites = index["sprites"];
  // Removes one frame's entry and leaves the rest of the index valid. Parsing must therefore
  // succeed, and the gap shows up only when the water tile is made; the grass tile still works.
  sprites.erase(std::remove_if(sprites.begin(), sprites.end(),
                               [](const auto& e) { return e["name"] == "tile_water_3"; }),
                sprites.end());
  auto partial = AtlasArt::Parse(index.dump(), error);
  ASSERT_TRUE(partial) << error;
  EXPECT_FALSE(partial->MakeTile("tile_water", error));
  EXPECT_NE(error.find("tile_water_3"), std::string::npos) << error;
  EXPECT_TRUE(partial->MakeTile("tile_grass", error));

  error.clear();
  EXPECT_FALSE(AtlasArt::Load((*dir_ / "missing.json").string(), error));
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
}

TEST_F(AtlasArtTest, AMalformedIndexIsRefusedWithAReason) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    const char* reason;
  };
  // Each case breaks one thing in an otherwise valid index, and its last member is a piece of text
  // the reason must contain. For instance, 99999999999999 is a whole number but does not fit a
  // 32-bit int, and replacing entry 3 must be reported as "sprite 3", counting from zero.
  const std::vector<Case> cases = {
      {"palette unknown", [](nlohmann::json& j) { j["palette"] = "sepia"; }, "palette"},
      {"palette missing", [](nlohmann::json& j) { j.erase("palette"); }, "palette"},
      {"width a text", [](nlohmann::json& j) { j["width"] = "2048"; }, "whole number"},
      {"width zero", [](nlohmann::json& j) { j["width"] = 0; }, "\"width\" 0"},
      {"height huge", [](nlohmann::json& j) { j["height"] = 1e30; }, "whole number"},
      {"height beyond int", [](nlohmann::json& j) { j["height"] = 99999999999999ull; }, "height"},
      {"no sprites", [](nlohmann::json& j) { j.erase("sprites"); }, "sprites"},
      {"sprites an object", [](nlohmann::json& j) { j["sprites"] = nlohmann::json::object(); },
       "sprites"},
      {"sprite a number", [](nlohmann::json& j) { j["sprites"][3] = 7; }, "sprite 3"},
      {"name missing", [](nlohmann::json& j) { j["sprites"][0].erase("name"); }, "no name"},
      {"name empty", [](nlohmann::json& j) { j["sprites"][0]["name"] = ""; }, "no name"},
      {"name a number", [](nlohmann::json& j) { j["sprites"][0]["name"] = 5; }, "no name"},
      {"name twice", [](nlohmann::json& j) { j["sprites"][1]["name"] = j["sprites"][0]["name"]; },
       "twice"},
      {"x negative", [](nlohmann::json& j) { j["sprites"][0]["x"] = -1; }, "\"x\" -1"},
      {"x fractional", [](nlohmann::json& j) { j["sprites"][0]["x"] = 1.5; }, "whole number"},
      {"y missing", [](nlohmann::json& j) { j["sprites"][0].erase("y"); }, "no \"y\""},
      {"past the right edge",
       [](nlohmann::json& j) { j["sprites"][0]["x"] = j["width"].get<int>() - 1; }, "width"},
      {"past the bottom", [](nlohmann::json& j) { j["sprites"][0]["height"] = j["height"]; },
       "height"},
      {"width negative", [](nlohmann::json& j) { j["sprites"][0]["width"] = -128; }, "width"},
      {"border negative", [](nlohmann::json& j) { j["sprites"][0]["border"] = -2; }, "border"},
      {"border past the middle", [](nlohmann::json& j) { j["sprites"][0]["border"] = 65; },
       "border"},
      {"ppu zero", [](nlohmann::json& j) { j["sprites"][0]["pixelsPerUnit"] = 0; },
       "pixelsPerUnit"},
      {"ppu a text", [](nlohmann::json& j) { j["sprites"][0]["pixelsPerUnit"] = "128"; },
       "pixelsPerUnit"},
      {"family without rank", [](nlohmann::json& j) { j["sprites"][0]["family"] = 0; }, "family"},
      {"rank a text",
       [](nlohmann::json& j) {
         // The family is a valid number here, so the rank written as text is what has to be
         // refused.
         j["sprites"][0]["family"] = 0;
         j["sprites"][0]["rank"] = "1";
       },
       "rank"},
  };
  for (const Case& c : cases) {
    nlohmann::json index = Index();
    c.change(index);
    const std::string error = Refusal(index.dump());
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  // Covers an empty text, the wrong kind of top-level value, an unclosed object, bytes that are
  // not UTF-8, and extra text after a complete object. Only the refusal and its one-line reason
  // matter here, so the returned text is ignored.
  for (const std::string text :
       {"", "[]", "null", "\"atlas\"", "{\"palette\":\"brimvale\"", "\xFF\xFE{}", "{} trailing"}) {
    Refusal(text);
  }
  // One byte over the limit. Blank text would be refused as JSON anyway, so the word "larger" is
  // what shows that the size limit was the reason.
  EXPECT_NE(Refusal(std::string(AtlasArt::kMaxIndexBytes + 1, ' ')).find("larger"),
            std::string::npos);
}

TEST_F(AtlasArtTest, EveryTruncationOfARealIndexIsRefused) {
  // A download cut short anywhere: never a crash, never half an atlas.
  const std::string& index = *index_;
  // Starts with an empty text and moves on 37 bytes at a time, which spreads the cuts over the
  // index without parsing once per byte. The bound keeps at least the last three bytes off, and
  // adding to cut rather than subtracting from the size avoids unsigned wrap-around on a very
  // short text.
  for (size_t cut = 0; cut + 2 < index.size(); cut += 37) {
    Refusal(index.substr(0, cut));
  }
  std::string error;
  // The uncut text must still parse, which shows that the cutting caused the refusals above.
  EXPECT_TRUE(AtlasArt::Parse(index, error)) << error;
}

}  // namespace
}  // namespace platform_test
