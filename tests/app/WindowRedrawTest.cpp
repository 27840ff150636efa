// The window's partial redraws on the real game scene: a busy field paying income (pop-ups,
// wobbles, the water), the chest button tapped, a merge by drag, a dialog opened over the
// field and closed. Every presented frame must equal the same frame drawn from scratch.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>

#include "HeadlessSessionFixture.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "platform/SdlHeadless.h"
#include "platform/art/ArtLibrary.h"
#include "platform/render/SdlRenderer.h"

using namespace game;
using namespace app;

namespace app_test {
namespace {

// A 6 x 6 field with an element on every cell but the last, ranks spread so nothing merges by
// itself except the equal pair in the first row's first two cells; the lessons, the shop's
// included, are done.
std::string BusyField() {
  std::string rows;
  std::string types;
  std::string elements;
  for (int y = 0; y < 6; ++y) {
    rows += "6,";
    for (int x = 0; x < 6; ++x) {
      const int family = (x + y) % 2;
      types += std::to_string(family) + ",";
      if (x == 5 && y == 5) {
        continue;  // a free cell for the chest
      }
      const int rank = x < 2 && y == 0 ? 0 : (x * 5 + y * 7) % 9;
      const int elementFamily = x < 2 && y == 0 ? 0 : family;
      for (int piece : {x, y, elementFamily, rank, 0}) {
        elements += std::to_string(piece) + ",";
      }
    }
  }
  return R"({"field_rows": ")" + rows + R"(", "field_types": ")" + types + R"(", "elements": ")" +
         elements +
         R"(", "max_unlocked": "[8,8]", "tutorial_complete": 1, "tutorial04": 1, "tutorial05": 1,)" +
         R"( "Inanimate": "201800",)" + R"( "Life": "99660000", "coins": "1234"})";
}

struct Surface {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  Surface(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  ~Surface() {
    if (renderer != nullptr) {
      SDL_DestroyRenderer(renderer);
    }
    if (surface != nullptr) {
      SDL_FreeSurface(surface);
    }
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
};

class WindowRedrawTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowRedrawTest, EveryPresentedFrameOfThePlayedGameIsTheFullDraw) {
  platform::UseHeadlessSdlDrivers();
  HeadlessSession s(1, GetParam(), BusyField());
  ASSERT_TRUE(s.opened) << s.error.line;
  const engine::Screen& screen = s.session.screen();
  Surface window(screen.width(), screen.height());
  Surface full(screen.width(), screen.height());
  ASSERT_NE(window.renderer, nullptr);
  ASSERT_NE(full.renderer, nullptr);
  platform::SdlRenderer drawer(window.renderer, s.session.artLibrary(), s.session.fonts());
  platform::SdlRenderer reference(full.renderer, s.session.artLibrary(), s.session.fonts());

  int presented = 0;
  int partial = 0;
  int differing = 0;
  std::string firstDifference;
  s.session.app().SetRenderHook([&] {
    engine::Scene& scene = *s.session.app().scenes().active();
    const engine::Camera* camera = engine::Camera::Main(scene);
    if (!drawer.RenderIfChanged(scene, camera, screen)) {
      return;
    }
    ++presented;
    partial +=
        drawer.stats().redrawnPixels < static_cast<int64_t>(screen.width()) * screen.height();
    reference.Draw(scene, camera, screen);
    const auto* a = static_cast<const uint32_t*>(window.surface->pixels);
    const auto* b = static_cast<const uint32_t*>(full.surface->pixels);
    const int stride = window.surface->pitch / 4;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        if (a[y * stride + x] != b[y * stride + x]) {
          if (differing++ == 0) {
            firstDifference = "frame " + std::to_string(presented) + " at " + std::to_string(x) +
                              "," + std::to_string(y);
          }
          y = screen.height();
          break;
        }
      }
    }
  });
  ASSERT_TRUE(s.Run(R"([
    {"wait": 9},
    {"tap": "ChestButton"},
    {"wait": 1},
    {"drag": {"from": [0, 0], "to": [1, 0]}},
    {"wait": 2},
    {"tap": "OptionsButton"},
    {"wait": 1},
    {"tap": "MessageBoxOptions/Close"},
    {"wait": 2}
  ])"))
      << s.error.line;
  EXPECT_EQ(differing, 0) << firstDifference << " (" << differing << " of " << presented
                          << " frames differ)";
  EXPECT_GT(presented, 50);
  EXPECT_GT(partial, presented / 2) << "most frames redraw only part of the window";
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowRedrawTest, ::testing::Values("lumenta", "brimvale"));

}  // namespace
}  // namespace app_test
