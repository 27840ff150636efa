// Software rendering of one 540 × 960 frame: a field of tiles with an element on every cell (30 ×
// 30, and a game-sized 7 × 9), water around it, and a HUD of panels, buttons, icons, a progress
// bar and labels. The first frame (which paints the art it shows) is reported separately as
// first_frame_ms.
//
// BM_WebGlBatch: the browser's work for the same frame on the CPU (the draw list and the batch of
// vertices and draw calls WebRenderer submits), over the exported atlas; labels come from a
// cache that already holds them, as in a steady frame.
//
// Set RENDER_FRAME_PNG=prefix to also save the frames as prefix_30x30.png and prefix_7x9.png.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/SdlHeadless.h"
#include "platform/art/ArtAtlas.h"
#include "platform/art/ArtLibrary.h"
#include "platform/art/AtlasArt.h"
#include "platform/render/Screenshot.h"
#include "platform/web/WebGlBatch.h"

namespace {

// Indexed as [family][rank]. FrameScene and BM_WebGlBatch both pass the name with its family and
// rank * 2 to ElementSprite, so a change to the table or to that doubling has to reach both, or
// the atlas is packed with other elements than the scene asks for.
const char* const kFamilies[2][12] = {
    {"✨", "🔥", "🌋", "🪨", "💨", "⛅", "💧", "🌊", "🧊", "⚡", "🌈", "🌙"},
    {"🥚", "🐣", "🐤", "🐔", "🐌", "🐛", "🦋", "🐝", "🐸", "🐇", "🦆", "🐕"},
};

// Builds the whole scene in its constructor, from whichever GameArt it is given, so both
// benchmarks draw the same objects. Member order matters: the scene is constructed with the app
// and is destroyed before the screen and the app it was given.
struct FrameScene {
  engine::App app;
  engine::Screen screen{540, 960};
  engine::Scene scene{app, 1, "bench"};
  engine::Camera* camera = nullptr;

  FrameScene(platform::GameArt& art, int columns, int rows) {
    std::string error;
    // Bound before the first object is created, so a component that resolves a Screen from the
    // container finds this one.
    scene.container().BindInstance<engine::Screen>(screen);
    engine::GameObject& cam = scene.CreateObject("Camera");
    camera = &cam.AddComponent<engine::Camera>();
    // The field fills the width.
    const float cellPixels = 540.0f / (static_cast<float>(columns) + 0.4f);
    // Half the view's height in cells. The extra 0.4 in cellPixels leaves 0.2 of a cell on each
    // side: 30 columns give 540 / 30.4 ≈ 17.8 pixels a cell and a size of about 27.0, 7 columns
    // give about 73 pixels and 6.6.
    camera->orthographicSize = 960.0f / cellPixels / 2.0f;
    cam.transform().localPosition = {columns / 2.0f, rows / 2.0f, 0.0f};

    engine::GameObject& bg = scene.CreateObject("Background");
    bg.transform().localPosition = cam.transform().localPosition;
    bg.transform().localScale = {8.5f, 8.5f, 1.0f};
    auto& bgr = bg.AddComponent<engine::SpriteRenderer>();
    bgr.sprite = art.Sprite("background", error);
    bgr.sortingOrder = -100;

    engine::GameObject& grid = scene.CreateObject("Grid");
    grid.AddComponent<engine::Grid>();
    auto& ground = grid.CreateChild("Ground").AddComponent<engine::Tilemap>();
    auto& marks = grid.CreateChild("Marks").AddComponent<engine::Tilemap>();
    marks.sortingOrder = 1;
    const auto tileGround = art.MakeTile("tile_ground", error);
    const auto tileGrass = art.MakeTile("tile_grass", error);
    const auto tileGold = art.MakeTile("tile_gold", error);
    const auto tileWater = art.MakeTile("tile_water", error);
    const auto tileShallow = art.MakeTile("tile_shallow", error);
    // Rows of water needed above and below the field to fill the tall view. For 30 × 30 it is 27 -
    // 15 + 1 = 13, so y runs from -13 to 42, and the view spans about -12 to 42. For 7 × 9 it is 6
    // - 4 + 1 = 3. The + 1 makes up for the fraction the cast drops.
    const int margin = static_cast<int>(camera->orthographicSize) - rows / 2 + 1;
    for (int y = -margin; y < rows + margin; ++y) {
      // One extra column on each side is enough, since only 0.2 of a cell shows there.
      for (int x = -1; x <= columns; ++x) {
        const bool inside = y >= 0 && y < rows && x >= 0 && x < columns;
        // The ring one cell wide around the field, corners included, gets shallow water; rows
        // further out get deep water. On 7 × 9, (3, -1) is an edge cell and (3, -2) is not.
        const bool edge = !inside && y >= -1 && y <= rows;
        ground.SetTile({x, y, 0}, inside ? ((x + y) % 2 ? tileGround : tileGrass)
                                  : edge ? tileShallow
                                         : tileWater);
      }
    }
    // Replaces two tiles the loop above has already set, so it has to come after it.
    ground.SetTile({1, 1, 0}, tileGold);
    ground.SetTile({columns - 2, 1, 0}, tileGold);
    marks.SetTile({columns / 2, rows / 2, 0}, art.MakeTile("tile_selection", error));
    marks.SetTile({1, rows - 2, 0}, art.MakeTile("tile_highlight", error));
    marks.SetTile({2, rows - 2, 0}, art.MakeTile("tile_highlight", error));
    // The same corner cell that the element loop below leaves empty; change the two together.
    marks.SetTile({columns - 1, rows - 1, 0}, art.MakeTile("tile_add", error));

    engine::GameObject& field = scene.CreateObject("Field");
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        // Leaves 899 elements on the 30 × 30 field and 62 on the 7 × 9 one.
        if (x == columns - 1 && y == rows - 1) {
          continue;  // the cell for sale
        }
        engine::GameObject& e = field.CreateChild("Element");
        e.transform().localPosition = {x + 0.5f, y + 0.5f, 0.0f};
        auto& sr = e.AddComponent<engine::SpriteRenderer>();
        sr.sortingOrder = 5;
        // Families alternate in blocks of 5 × 5 cells: (4, 4) is family 0, (5, 4) family 1 and (5,
        // 5) family 0 again.
        const int family = (x / 5 + y / 5) % 2;
        // 7 shares no factor with 12, so twelve neighbouring cells in a row have twelve different
        // ranks. Cell (2, 1) gets 17 % 12 = 5.
        const int rank = (x * 7 + y * 3) % 12;
        // Fixed arithmetic instead of random numbers keeps the picture the same from run to run.
        // About one cell in 23 is boxed; on 7 × 9 these are (0, 0), a chest, and (3, 4), a box.
        if ((x * 31 + y * 17) % 23 == 0) {
          sr.sprite = art.Sprite((x + y) % 3 ? "box" : "chest", error);
        } else {
          sr.sprite = art.ElementSprite(kFamilies[family][rank], family, rank * 2, error);
        }
      }
    }

    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>().scaler.matchShorterSide = true;
    auto rect = [&](engine::GameObject& parent, const char* name, engine::Vector2 at,
                    engine::Vector2 size) -> engine::GameObject& {
      engine::GameObject& o = parent.CreateChild(name);
      auto& rt = o.AddComponent<engine::RectTransform>();
      rt.sizeDelta = size;
      rt.SetAnchoredPosition(at);
      return o;
    };
    // A null sprite name leaves the image without a picture, for the plain coloured bar and its
    // fill.
    auto image = [&](engine::GameObject& o, const char* sprite) -> engine::Image& {
      auto& img = o.AddComponent<engine::Image>();
      if (sprite) {
        img.sprite = art.Sprite(sprite, error);
      }
      return img;
    };
    // The zero position and size are placeholders: Stretch then fits the label to its parent, so
    // the parent's rect decides where the text goes.
    auto text = [&](engine::GameObject& parent, const char* value, int size) {
      engine::GameObject& o = rect(parent, "Label", {0, 0}, {0, 0});
      o.GetComponent<engine::RectTransform>()->Stretch();
      auto& t = o.AddComponent<engine::Text>();
      t.SetText(value);
      t.fontSize = size;
      t.color = engine::Color::White();
    };
    engine::GameObject& header = rect(canvas, "Header", {0, 840}, {1040, 200});
    image(header, "panel");
    engine::GameObject& coins = rect(header, "Coins", {-380, 20}, {90, 90});
    image(coins, "icon_coin");
    engine::GameObject& coinLabel = rect(header, "CoinLabel", {-200, 20}, {240, 80});
    text(coinLabel, "12 450", 48);
    engine::GameObject& crystal = rect(header, "Crystal", {60, 20}, {90, 90});
    image(crystal, "icon_crystal_blue");
    engine::GameObject& crystalLabel = rect(header, "CrystalLabel", {200, 20}, {200, 80});
    text(crystalLabel, "87", 48);
    engine::GameObject& bar = rect(header, "Bar", {0, -60}, {900, 36});
    image(bar, nullptr).color = engine::Color{0, 0, 0, 0.45f};
    engine::GameObject& fill = rect(bar, "Fill", {0, 0}, {900, 36});
    auto& fillImage = image(fill, nullptr);
    fillImage.color = engine::Color::Hex(0x6CE0A0);
    fillImage.type = engine::ImageType::Filled;
    // Matches the 62% written in the label over the bar.
    fillImage.SetFillAmount(0.62f);
    engine::GameObject& level = rect(bar, "Level", {0, 0}, {900, 36});
    text(level, "Level 7  ·  62%", 30);
    const char* labels[] = {"Shop", "Chest 45%", "Options"};
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& b = rect(canvas, "Button", {-340.0f + 340.0f * i, -850}, {300, 130});
      image(b, i == 1 ? "button_pressed" : "button");
      text(b, labels[i], 44);
    }
    // Comes last, once the objects and their components are in place. The benchmarks never step
    // the app, so each draws this one still scene over and over.
    scene.Start();
  }
};

void BM_RenderFrame(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  platform::UseHeadlessSdlDrivers();
  platform::FontLibrary fonts;
  std::string error;
  auto art = platform::ArtLibrary::Create(fonts, "lumenta", error);
  if (!art) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Declared after the art, so the scene that uses its sprites is destroyed first.
  FrameScene frame(*art, columns, rows);
  platform::Screenshotter shot(*art, fonts);
  const auto t0 = std::chrono::steady_clock::now();
  // Captured before the timed loop, so the cost of painting pictures for the first time stays out
  // of the per-frame figure.
  shot.Capture(frame.scene, frame.camera, frame.screen, error);
  const double firstMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  for (auto _ : state) {
    benchmark::DoNotOptimize(shot.Capture(frame.scene, frame.camera, frame.screen, error));
  }
  state.counters["first_frame_ms"] = firstMs;
  state.counters["pictures"] = static_cast<double>(art->paintedCount());
  // Saved after the loop, so writing the file is not timed.
  if (const char* prefix = std::getenv("RENDER_FRAME_PNG")) {
    const std::string path =
        std::string(prefix) + "_" + std::to_string(columns) + "x" + std::to_string(rows) + ".png";
    shot.Save(frame.scene, frame.camera, frame.screen, path, error);
  }
}
BENCHMARK(BM_RenderFrame)->Args({30, 30})->Args({7, 9})->Unit(benchmark::kMillisecond);

class CachedTexts final : public platform::WebTextSource {
 public:
  // Returns the same entry on each call, overwritten each time, so a caller must use it before
  // asking for the next text. The width is 12 per byte, not per character: "Shop" gives 48.
  const platform::WebTextEntry* Text(std::string_view text,
                                     const engine::TextRaster& raster) override {
    entry_ = {8, 8, 12 * static_cast<int>(text.size()), raster.size};
    return &entry_;
  }

 private:
  platform::WebTextEntry entry_{};
};

void BM_WebGlBatch(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  platform::UseHeadlessSdlDrivers();
  platform::FontLibrary fonts;
  std::string error;
  auto painter = platform::ArtLibrary::Create(fonts, "lumenta", error);
  std::vector<platform::ArtAtlas::Element> elements;
  for (int family = 0; family < 2; ++family) {
    for (int rank = 0; rank < 12; ++rank) {
      // Only elements the painter has a sprite for go into the list to be packed.
      if (painter && painter->ElementSprite(kFamilies[family][rank], family, rank * 2, error)) {
        elements.push_back({kFamilies[family][rank], family, rank * 2});
      }
    }
  }
  platform::ArtAtlas atlas;
  // The process id keeps two runs at the same time from sharing a folder.
  const std::string dir = "/tmp/bench-web-atlas-" + std::to_string(getpid());
  // Each step runs only if the one before succeeded, so a missing painter is never dereferenced.
  if (!painter || !platform::ArtAtlas::Pack(*painter, elements, atlas, error) ||
      !atlas.Write(dir, "lumenta", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto art = platform::AtlasArt::Load(dir + "/atlas.json", error);
  // Removed before the check below, so the folder goes whether or not the atlas loaded.
  std::filesystem::remove_all(dir);
  if (!art) {
    state.SkipWithError(error.c_str());
    return;
  }
  FrameScene frame(*art, columns, rows);
  // The browser's texts' page is 2048 texels square, with the plain picture at its corner.
  const platform::WebGlTextures textures{art->width(), art->height(), 2048, 2048, 1, 1};
  CachedTexts texts;
  // The list and the batch live outside the loop and are reused from frame to frame.
  engine::DrawList list;
  platform::WebGlBatch batch;
  for (auto _ : state) {
    engine::BuildDrawList(frame.scene, list);
    const engine::Rect view = frame.camera->ViewRect(frame.screen);
    // 960 / view.height is the number of pixels per world unit: a view 54 units high gives about
    // 17.8.
    batch.Build(list, &view, 960.0f / view.height, frame.screen, 540.0f, 960.0f, art.get(),
                textures, texts);
    benchmark::DoNotOptimize(batch.vertices().data());
  }
  // Sizes of the last batch built; the scene does not change between iterations, so they stand for
  // any frame of the run.
  state.counters["vertices"] = static_cast<double>(batch.vertices().size());
  state.counters["draws"] = static_cast<double>(batch.draws().size());
}
BENCHMARK(BM_WebGlBatch)->Args({30, 30})->Args({7, 9})->Unit(benchmark::kMicrosecond);

}  // namespace
