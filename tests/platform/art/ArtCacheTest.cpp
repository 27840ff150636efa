/*
 * Checks the on-disk picture cache at two levels. The first tests use ArtCache directly: a picture
 * stored under a name must come back byte for byte, and a wrong name, size or file length must
 * give null. They also check how cache folders are named and when old ones are removed. The last
 * test places the cache behind ArtLibrary and uses the stored and loaded counters to tell painting
 * from reading.
 */
#include "platform/art/ArtCache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "../PlatformFixture.h"
#include "platform/art/ArtLibrary.h"

namespace platform_test {
namespace {

using platform::ArtCache;
using platform::ArtLibrary;

// A fresh folder under /tmp, gone with the test.
struct TempFolder {
  TempFolder() {
    // mkdtemp replaces the six X characters in place, so this must be a writable array and not a
    // pointer to a literal. The assignment then copies the finished name into path.
    char pattern[] = "/tmp/art-cache-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

// Makes a picture in which neighbouring pixels differ, including in alpha. At (36, 20) alpha is
// (252 + 260) & 0xFF = 0 while green is 36 and blue 20, so a cache that dropped the colour of
// clear pixels would be caught. The caller frees the surface.
SDL_Surface* Gradient(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      row[x] = static_cast<uint32_t>((x * 7 + y * 13) & 0xFF) << 24 |
               static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y);
    }
  }
  return s;
}

// Compares row by row over width times 4 bytes, because the pitch may include padding whose
// content means nothing. Both surfaces must use 4 bytes per pixel; the format itself is not
// compared.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) {
    return false;
  }
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                    static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                    static_cast<size_t>(a->w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

TEST(ArtCacheTest, APictureComesBackExactlyAndOnlyAsItWasKept) {
  TempFolder tmp;
  // Neither this folder nor its parents exist yet, so Store has to create the whole path.
  ArtCache cache(tmp.path + "/mergegame/art/lumenta-1");
  SDL_Surface* painted = Gradient(37, 21);
  EXPECT_EQ(cache.Load("panel", 37, 21), nullptr) << "nothing kept yet";
  ASSERT_TRUE(cache.Store("panel", painted));
  SDL_Surface* back = cache.Load("panel", 37, 21);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(SamePixels(painted, back));
  SDL_FreeSurface(back);
  EXPECT_EQ(cache.Load("panel", 38, 21), nullptr) << "another size is another picture";
  EXPECT_EQ(cache.Load("button", 37, 21), nullptr);

  // Files that do not read back whole are painted again.
  const auto file = [&] {
    // Only "panel" has been stored, so the first entry found is its file. An empty path means that
    // the folder held nothing.
    for (const auto& e : std::filesystem::directory_iterator(cache.folder())) {
      return e.path();
    }
    return std::filesystem::path();
  }();
  ASSERT_FALSE(file.empty());
  const auto size = std::filesystem::file_size(file);
  std::filesystem::resize_file(file, size - 1);
  EXPECT_EQ(cache.Load("panel", 37, 21), nullptr) << "a short file";
  // The file was already one byte short, so this grows it by two zero bytes to one more than its
  // proper length.
  std::filesystem::resize_file(file, size + 1);
  EXPECT_EQ(cache.Load("panel", 37, 21), nullptr) << "a longer file";
  SDL_FreeSurface(painted);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache.folder()),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file left behind";
}

TEST(ArtCacheTest, TheFolderIsNamedByBuildPaletteAndFontsAndANewOneDropsTheOldBuilds) {
  TempFolder tmp;
  // FolderFor takes its base from this variable. It is process-wide, hence the unset at the end of
  // the test.
  setenv("XDG_CACHE_HOME", tmp.path.c_str(), 1);
  const platform::FontPaths fonts;
  const std::string a = ArtCache::FolderFor("1.0", "41", "lumenta", fonts);
  EXPECT_EQ(a.rfind(tmp.path + "/mergegame/art/lumenta-", 0), 0u) << a;
  EXPECT_EQ(a, ArtCache::FolderFor("1.0", "41", "lumenta", fonts));
  platform::FontPaths otherFonts;
  otherFonts.emoji = "/no/such/emoji.ttf";
  // Each variant changes one input only: the build, the version or the emoji font path. The font
  // file does not exist, yet its path alone must change the name.
  for (const std::string& other : {ArtCache::FolderFor("1.0", "42", "lumenta", fonts),
                                   ArtCache::FolderFor("1.1", "41", "lumenta", fonts),
                                   ArtCache::FolderFor("1.0", "41", "lumenta", otherFonts)}) {
    EXPECT_NE(other, a);
  }
  const std::string brimvale = ArtCache::FolderFor("1.0", "41", "brimvale", fonts);
  SDL_Surface* s = Gradient(4, 4);
  // The order matters: both build 41 folders must be filled before build 42 stores its first
  // lumenta picture. The brimvale folder is just as old as the dropped one, so its survival shows
  // that removal is limited to one palette.
  ArtCache(a).Store("x", s);
  ArtCache(brimvale).Store("x", s);
  ArtCache(ArtCache::FolderFor("1.0", "42", "lumenta", fonts)).Store("x", s);
  SDL_FreeSurface(s);
  EXPECT_FALSE(std::filesystem::exists(a)) << "the older build's lumenta pictures are dropped";
  EXPECT_TRUE(std::filesystem::exists(brimvale)) << "the other edition's are kept";
  unsetenv("XDG_CACHE_HOME");
}

// The library with a cache paints a picture once: the next library (the next start) reads it,
// pixel for pixel what painting gives, an element's for the rank it was registered with.
TEST(ArtCacheTest, ALibraryWithACachePaintsEachPictureOnlyOnce) {
  std::unique_ptr<platform::FontLibrary> holder;
  platform::FontLibrary& fonts = OpenFonts(holder);
  TempFolder tmp;
  const std::string folder = tmp.path + "/art/lumenta-test";
  std::string error;
  auto first = ArtLibrary::Create(fonts, "lumenta", error);
  ASSERT_TRUE(first) << error;
  first->SetCache(std::make_unique<ArtCache>(folder));
  // The element has to be registered before its pixels are requested, since family 0 and rank 2
  // decide how its disc is painted.
  ASSERT_TRUE(first->ElementSprite("\xF0\x9F\x94\xA5", 0, 2, error)) << error;  // fire
  auto painted = first->Pixels("panel", error);
  auto paintedFire = first->Pixels("\xF0\x9F\x94\xA5", error);
  ASSERT_TRUE(painted && paintedFire) << error;
  EXPECT_EQ(first->cache()->stored(), 2u);
  EXPECT_EQ(first->cache()->loaded(), 0u);

  // A new library on the same folder stands for the next start. It has nothing in memory, so two
  // loads and no stores mean that both pictures came from disk.
  auto second = ArtLibrary::Create(fonts, "lumenta", error);
  second->SetCache(std::make_unique<ArtCache>(folder));
  ASSERT_TRUE(second->ElementSprite("\xF0\x9F\x94\xA5", 0, 2, error));
  auto read = second->Pixels("panel", error);
  auto readFire = second->Pixels("\xF0\x9F\x94\xA5", error);
  ASSERT_TRUE(read && readFire) << error;
  EXPECT_EQ(second->cache()->loaded(), 2u);
  EXPECT_EQ(second->cache()->stored(), 0u);
  EXPECT_TRUE(SamePixels(painted->surface(), read->surface()));
  EXPECT_TRUE(SamePixels(paintedFire->surface(), readFire->surface()));
  EXPECT_EQ(read->border(), painted->border());

  // Registered at another rank, the element is painted anew (and kept as that).
  auto third = ArtLibrary::Create(fonts, "lumenta", error);
  third->SetCache(std::make_unique<ArtCache>(folder));
  // Same emoji and family, but rank 5 instead of 2. No load and one store show that the rank is
  // part of what identifies a kept picture.
  ASSERT_TRUE(third->ElementSprite("\xF0\x9F\x94\xA5", 0, 5, error));
  ASSERT_TRUE(third->Pixels("\xF0\x9F\x94\xA5", error));
  EXPECT_EQ(third->cache()->loaded(), 0u);
  EXPECT_EQ(third->cache()->stored(), 1u);
}

}  // namespace
}  // namespace platform_test
