/*
 * Renders a scene of one red square to a picture without a window, then reads pixels back. One
 * test goes through a PNG file on disk, one reuses a single Screenshotter over several captures,
 * and one writes to a path that cannot be created. Each starts the scene before the first capture.
 */
#include "platform/render/Screenshot.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "../PlatformFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "platform/render/SdlRenderer.h"

namespace platform_test {
namespace {

class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() : fonts(OpenFonts(holder)) {
    source.Add("red", 100, 100, {255, 0, 0});
    engine::GameObject& o = world.scene.CreateObject("red");
    o.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite::Make("red", 100, 100);
    // The process id keeps runs at the same time out of each other's directory.
    dir = std::filesystem::temp_directory_path() / ("mergegame_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  ~ScreenshotTest() override { std::filesystem::remove_all(dir); }

  std::unique_ptr<platform::FontLibrary> holder;
  platform::FontLibrary& fonts;
  SolidSource source;
  RenderScene world;
  std::filesystem::path dir;
};

TEST_F(ScreenshotTest, WritesAPngOfTheScreenSizeShowingTheFrame) {
  world.scene.Start();
  std::string error;
  const std::string path = (dir / "frame.png").string();
  ASSERT_TRUE(
      platform::SaveScreenshot(source, fonts, world.scene, world.camera, world.screen, path, error))
      << error;
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_TRUE(png) << IMG_GetError();
  EXPECT_EQ(png->w, 540);
  EXPECT_EQ(png->h, 960);
  // The pixel layout of a loaded PNG depends on the file, so it is converted to one fixed 32-bit
  // format before pixels are read.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  EXPECT_EQ(PixelAt(argb, 270, 480), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(argb, 10, 10), (Rgb{0, 0, 0}));
  SDL_FreeSurface(argb);
  SDL_FreeSurface(png);
}

TEST_F(ScreenshotTest, FollowsScreenSizeChangesAndKeepsItsTexturesOtherwise) {
  world.scene.Start();
  platform::Screenshotter shot(source, fonts);
  std::string error;
  ASSERT_TRUE(shot.Capture(world.scene, world.camera, world.screen, error)) << error;
  const size_t made = shot.renderer()->stats().texturesCreated;
  // Nothing changed since the first capture, so the count of textures made must not grow.
  shot.Capture(world.scene, world.camera, world.screen, error);
  EXPECT_EQ(shot.renderer()->stats().texturesCreated, made);
  world.screen.SetSize(960, 540);
  SDL_Surface* landscape = shot.Capture(world.scene, world.camera, world.screen, error);
  ASSERT_TRUE(landscape) << error;
  EXPECT_EQ(landscape->w, 960);
  EXPECT_EQ(landscape->h, 540);
  // The sprite is still 100 px square (the camera shows 9.6 units of height), at the centre.
  EXPECT_EQ(PixelAt(landscape, 480, 270), (Rgb{255, 0, 0}));
  // This point is 60 px right of the centre, past the square's half width of 50 px.
  EXPECT_EQ(PixelAt(landscape, 540, 270), (Rgb{0, 0, 0}));
}

TEST_F(ScreenshotTest, AnUnwritablePathIsReported) {
  world.scene.Start();
  std::string error;
  // The directory "missing" is never created, so the file cannot be opened, and the reason must
  // name the whole path.
  const std::string path = (dir / "missing" / "frame.png").string();
  EXPECT_FALSE(platform::SaveScreenshot(source, fonts, world.scene, world.camera, world.screen,
                                        path, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

}  // namespace
}  // namespace platform_test
