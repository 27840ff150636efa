/*
 * Checks that the WebGL batch builder puts the same picture on screen as the SDL desktop renderer,
 * without needing a GPU. A scene is flattened into a draw list, the batch turns that list into
 * vertices and draw runs, and a small software rasteriser fills them so that pixels can be
 * compared with the desktop's surface. Both renderers read the same generated pictures, one as SDL
 * surfaces and the other as an atlas, while texts are replaced by white boxes of predictable size.
 * Scenes must be started before a draw list is built from them. Other tests look at the batch
 * itself: its draw count, vertices, statistics, text requests and redraws limited to damaged
 * regions.
 */
#include "platform/web/WebGlBatch.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "../PlatformFixture.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/FrameDigest.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextPlacement.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "platform/art/AtlasArt.h"
#include "platform/render/SdlRenderer.h"

namespace platform_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using platform::AtlasArt;
using platform::WebGlBatch;
using platform::WebGlDraw;
using platform::WebGlTextures;
using platform::WebGlVertex;
using platform::WebTextAlign;
using platform::WebTextEntry;

using Paint = std::function<Rgb(int x, int y, int w, int h)>;

// One test picture. The paint function is called for each pixel with its position and the full
// size, so one function defines both the SDL copy and the atlas copy. The border is the 9-slice
// margin in pixels, with 0 for pictures that stretch whole.
struct Picture {
  const char* name;
  int width;
  int height;
  int border;
  Paint paint;
};

// Pictures with a shape, so a wrong half, a mirrored or turned copy or a stretched corner shows.
const Picture kPictures[] = {
    {"split", 100, 100, 0,
     [](int x, int, int w, int) {
       return x < w / 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
     }},
    {"quarters", 80, 60, 0,
     [](int x, int y, int w, int h) {
       // Each quarter gets its own colour: yellowish at top left, green at top right, red at
       // bottom left and dark blue at bottom right. No turn or mirroring maps this picture onto
       // itself, which the one-way split above can't promise for a vertical flip.
       return Rgb{x < w / 2 ? 255 : 0, y < h / 2 ? 255 : 0, 90};
     }},
    {"white", 100, 100, 0,
     [](int, int, int, int) {
       return Rgb{255, 255, 255};
     }},
    // A panel: a 20-pixel green frame around a grey middle.
    {"panel", 96, 96, 20,
     [](int x, int y, int w, int h) {
       // The 20 must equal the border given for this picture. Then the frame ends exactly where
       // the 9-slice cuts, and a stretched corner would show as a frame of the wrong thickness. At
       // 96 pixels the grey middle covers 20 to 75.
       const bool frame = x < 20 || y < 20 || x >= w - 20 || y >= h - 20;
       return frame ? Rgb{0, 200, 0} : Rgb{120, 120, 120};
     }},
};

using platform::WebGlPage;

// The fake texts' page: white everywhere (a text is a white box) but for the plain picture in its
// top-left corner.
constexpr int kTextPageWidth = 512;
constexpr int kTextPageHeight = 128;
// The plain picture's left and top offset in the texts' page. The page builder and the texture
// description handed to the batch both use it, so the two stay in step.
constexpr int kPlainAt = 1;

// The same pictures for both renderers: SDL surfaces for the desktop's, one atlas (pixels and
// index) for the browser's.
class Pictures final : public platform::SpriteSource {
 public:
  // Paints every picture twice and places the atlas copies in one row, starting at (2, 2) with 4
  // empty pixels between neighbours. The left edges come out at 2, 106, 190 and 294, and the row
  // ends at 390 of 512. A new or larger picture must still fit this width and the height of 128,
  // because the writes aren't bounds-checked.
  Pictures() {
    nlohmann::json sprites = nlohmann::json::array();
    int x = 2;
    for (const Picture& p : kPictures) {
      SDL_Surface* s =
          SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_ARGB8888);
      for (int py = 0; py < p.height; ++py) {
        for (int px = 0; px < p.width; ++px) {
          const Rgb c = p.paint(px, py, p.width, p.height);
          // The pitch is in bytes and may exceed the row's width times 4, so the row is found by
          // byte arithmetic before the cast to 32-bit pixels. The surface takes packed ARGB
          // values, whereas the atlas below takes separate bytes in RGBA order.
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + py * s->pitch)[px] =
              0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 |
              static_cast<uint32_t>(c.b);
          const size_t at =
              (static_cast<size_t>(2 + py) * kWidth + static_cast<size_t>(x + px)) * 4;
          atlas[at] = static_cast<uint8_t>(c.r);
          atlas[at + 1] = static_cast<uint8_t>(c.g);
          atlas[at + 2] = static_cast<uint8_t>(c.b);
          atlas[at + 3] = 255;
        }
      }
      pixels_[p.name] = std::make_shared<platform::SpritePixels>(s, p.border);
      // The rectangle recorded here must be the one just painted, including the top offset of 2.
      // The batch finds its texture coordinates through this index, not through the pixels.
      sprites.push_back({{"name", p.name},
                         {"x", x},
                         {"y", 2},
                         {"width", p.width},
                         {"height", p.height},
                         {"pixelsPerUnit", 100},
                         {"border", p.border}});
      x += p.width + 4;
    }
    const nlohmann::json index = {
        {"palette", "lumenta"}, {"width", kWidth}, {"height", kHeight}, {"sprites", sprites}};
    std::string error;
    art = AtlasArt::Parse(index.dump(), error);
    // A non-fatal check, because GoogleTest's fatal assertions can't be used in a constructor. If
    // parsing fails, the atlas pointer stays null and the tests go on with it.
    EXPECT_TRUE(art) << error;
  }

  // Looks a picture up for the desktop renderer. An unknown name gives null and fills in the
  // error; a hit leaves the error untouched.
  std::shared_ptr<platform::SpritePixels> Pixels(std::string_view name,
                                                 std::string& error) override {
    auto it = pixels_.find(std::string(name));
    if (it == pixels_.end()) {
      error = "test: no picture " + std::string(name);
      return nullptr;
    }
    return it->second;
  }

  static constexpr int kWidth = 512;
  static constexpr int kHeight = 128;
  // Starts fully transparent, so the gaps between pictures have zero alpha. A texture coordinate
  // that strays out of its picture picks up a hole instead of a plausible colour.
  std::vector<uint8_t> atlas = std::vector<uint8_t>(kWidth * kHeight * 4, 0);
  std::unique_ptr<AtlasArt> art;

 private:
  std::map<std::string, std::shared_ptr<platform::SpritePixels>> pixels_{};
};

// Texts as solid white boxes of a known size, remembering what was asked.
class BoxTexts final : public platform::WebTextSource {
 public:
  // One request as the batch made it. The text is copied into its own string, since the view
  // passed in may not outlive the call.
  struct Asked {
    std::string text;
    int raster;
    int wrap;
    WebTextAlign align;
  };
  const WebTextEntry* Text(std::string_view text, const engine::TextRaster& raster) override {
    asked.push_back({std::string(text), raster.size, raster.wrap, raster.align});
    // The box sits at (100, 8) in the page, is 10 pixels wide per character and as high as the
    // raster size, so "hello" at size 20 gives 50 × 20. There is one entry for all texts: the next
    // call overwrites it, so a caller has to read the returned entry before asking again.
    entry = {100, 8, 10 * static_cast<int>(text.size()), raster.size};
    return &entry;
  }
  std::vector<Asked> asked;
  WebTextEntry entry;
};

// What a GPU would make of the batch: each triangle filled at the pixel centres it covers,
// textures sampled at the nearest texel, premultiplied blending, the scissor applied.
class Raster {
 public:
  Raster(int w, int h, Color clear)
      : w_(w), h_(h), clear_(clear), rgb_(static_cast<size_t>(w * h), clear) {}

  // Draws the batch as the renderer submits it: each run clears what it draws first (its
  // region when scissored, else everything).
  void Draw(const WebGlBatch& batch, const Pictures& pictures) {
    const std::vector<uint8_t> texts = TextPage();
    for (const WebGlDraw& d : batch.draws()) {
      const engine::PixelRect r = d.scissor ? d.rect : engine::PixelRect{0, 0, w_, h_};
      // The region is cropped to the surface, since it may reach past the edges. Clearing before
      // drawing matters for partial frames: without it, translucent items would blend onto their
      // own earlier copy and grow denser with every redraw.
      for (int y = std::max(0, r.y); y < std::min(h_, r.y + r.h); ++y) {
        for (int x = std::max(0, r.x); x < std::min(w_, r.x + r.w); ++x) {
          rgb_[static_cast<size_t>(y * w_ + x)] = clear_;
        }
      }
      // Vertices are taken in threes from the run's own range. The bound on i + 2 leaves out an
      // incomplete triangle at the end instead of reading beyond the run.
      for (uint32_t i = d.first; i + 2 < d.first + d.count; i += 3) {
        const WebGlVertex* v = &batch.vertices()[i];
        // The first vertex decides the page for the whole triangle, so its three vertices must
        // agree. Different triangles in the same run may use different pages, which is what lets
        // images and texts share a draw call.
        const bool atlas = v[0].page == WebGlPage::Atlas;
        Triangle(v, d, atlas ? pictures.atlas.data() : texts.data(),
                 atlas ? Pictures::kWidth : kTextPageWidth,
                 atlas ? Pictures::kHeight : kTextPageHeight, !atlas);
      }
    }
  }

  // Builds the page in premultiplied form. Filling every byte with 255 gives opaque white, and the
  // plain picture is then copied over its corner with its alpha already multiplied in.
  static std::vector<uint8_t> TextPage() {
    std::vector<uint8_t> page(static_cast<size_t>(kTextPageWidth * kTextPageHeight) * 4, 255);
    const std::vector<uint8_t> plain = WebGlBatch::PlainPixels();
    for (int y = 0; y < engine::kPlainSize; ++y) {
      for (int x = 0; x < engine::kPlainSize; ++x) {
        for (int c = 0; c < 4; ++c) {
          page[(static_cast<size_t>(y + kPlainAt) * kTextPageWidth + x + kPlainAt) * 4 + c] =
              plain[(static_cast<size_t>(y) * engine::kPlainSize + x) * 4 + c];
        }
      }
    }
    return page;
  }

  // Converts the float colour back to 8-bit channels by rounding. Comparisons therefore work on
  // what a screen could show, not on tiny float differences.
  Rgb At(int x, int y) const {
    const Color& c = rgb_[static_cast<size_t>(y * w_ + x)];
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
  }

 private:
  // Fills one triangle by testing pixel centres in its bounding box. The tint is read from the
  // first vertex alone and isn't interpolated, so all three vertices are expected to carry the
  // same colour.
  void Triangle(const WebGlVertex* v, const WebGlDraw& d, const uint8_t* texture, int tw, int th,
                bool premultiplied) {
    const float x0 = std::min({v[0].x, v[1].x, v[2].x}), x1 = std::max({v[0].x, v[1].x, v[2].x});
    const float y0 = std::min({v[0].y, v[1].y, v[2].y}), y1 = std::max({v[0].y, v[1].y, v[2].y});
    const float area =
        (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    // A triangle without area covers nothing, and the weights below divide by the area.
    if (area == 0.0f) {
      return;
    }
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(h_, static_cast<int>(y1) + 1);
         ++y) {
      for (int x = std::max(0, static_cast<int>(x0)); x < std::min(w_, static_cast<int>(x1) + 1);
           ++x) {
        if (d.scissor && (x < d.rect.x || y < d.rect.y || x >= d.rect.x + d.rect.w ||
                          y >= d.rect.y + d.rect.h)) {
          continue;
        }
        // Pixel centres nudged off the exact middle, so a point on the edge two triangles share
        // falls in exactly one of them, as a GPU's fill rule has it.
        const float px = static_cast<float>(x) + 0.5003f, py = static_cast<float>(y) + 0.5007f;
        // Gives a corner's weight as the signed area opposite it divided by the whole. Dividing by
        // the signed total makes inside weights positive for either winding, so mirrored quads
        // work too. For (0,0), (10,0), (0,10) and the point (2,3), the area is 100 and the weights
        // are 0.5, 0.2 and 0.3, which add up to 1.
        auto edge = [&](const WebGlVertex& a, const WebGlVertex& b) {
          return ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / area;
        };
        const float b0 = edge(v[1], v[2]), b1 = edge(v[2], v[0]), b2 = edge(v[0], v[1]);
        if (b0 < 0.0f || b1 < 0.0f || b2 < 0.0f) {
          continue;
        }
        const float u = b0 * v[0].u + b1 * v[1].u + b2 * v[2].u;
        const float t = b0 * v[0].v + b1 * v[1].v + b2 * v[2].v;
        float texel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (texture != nullptr) {
          // Truncation picks the texel containing the point: u = 0.25 on a 512-wide page gives
          // column 128. The clamp covers u = 1, which would give 512, one past the last column.
          const int tx = std::clamp(static_cast<int>(u * static_cast<float>(tw)), 0, tw - 1);
          const int ty = std::clamp(static_cast<int>(t * static_cast<float>(th)), 0, th - 1);
          const uint8_t* p =
              texture +
              (static_cast<size_t>(ty) * static_cast<size_t>(tw) + static_cast<size_t>(tx)) * 4;
          const float a = p[3] / 255.0f;
          // The atlas is straight alpha (the page premultiplies it on upload); the texts' page
          // is premultiplied already.
          const float k = premultiplied ? 1.0f : a;
          texel[0] = p[0] / 255.0f * k;
          texel[1] = p[1] / 255.0f * k;
          texel[2] = p[2] / 255.0f * k;
          texel[3] = a;
        }
        const float ca = v[0].a / 255.0f;
        // The tint's alpha scales colour and coverage alike, which keeps the source premultiplied.
        // An opaque texel with a black tint at alpha 102 becomes colour 0 with coverage 0.4, so 60
        // % of the picture underneath remains.
        const float src[4] = {texel[0] * v[0].r / 255.0f * ca, texel[1] * v[0].g / 255.0f * ca,
                              texel[2] * v[0].b / 255.0f * ca, texel[3] * ca};
        Color& dst = rgb_[static_cast<size_t>(y * w_ + x)];
        dst.r = src[0] + dst.r * (1.0f - src[3]);
        dst.g = src[1] + dst.g * (1.0f - src[3]);
        dst.b = src[2] + dst.b * (1.0f - src[3]);
      }
    }
  }

  int w_ = 0;
  int h_ = 0;
  Color clear_{};
  std::vector<Color> rgb_;
};

// Holds what the tests share: fonts, pictures, the page layout given to the batch, and the helpers
// that build scenes and compare the two renderers.
class WebGlBatchTest : public ::testing::Test {
 protected:
  WebGlBatchTest() : fonts_(OpenFonts(fontHolder_)) {}

  // The picture's name also names the object. The returned component lets a test set flips, colour
  // or order before the scene starts.
  engine::SpriteRenderer& AddSprite(RenderScene& s, const char* picture, engine::Vector3 at) {
    GameObject& o = s.scene.CreateObject(picture);
    o.transform().localPosition = at;
    auto& sr = o.AddComponent<engine::SpriteRenderer>();
    sr.sprite = SpriteOf(picture);
    return sr;
  }

  // Without a picture the image has no sprite and is drawn as a plain coloured box, which takes
  // its pixels from the texts' page instead of the atlas.
  engine::Image& AddImage(GameObject& canvas, const char* name, engine::Vector2 at,
                          engine::Vector2 size, const char* picture = nullptr) {
    GameObject& o = RenderScene::MakeRect(canvas, name, at, size);
    auto& image = o.AddComponent<engine::Image>();
    if (picture != nullptr) {
      image.sprite = SpriteOf(picture);
    }
    return image;
  }

  // A sprite of the picture's size with no texture yet, as a scene's library makes it: each
  // renderer finds the pixels by name.
  static std::shared_ptr<const Sprite> SpriteOf(const char* name) {
    for (const Picture& p : kPictures) {
      if (std::string_view(p.name) == name) {
        return Sprite::Make(name, p.width, p.height);
      }
    }
    // An unknown name still gets a sprite, sized 100 × 100. That lets a test put a picture into a
    // scene that the atlas doesn't have.
    return Sprite::Make(name, 100, 100);
  }

  // The scene's draw list with sprites of the browser's own (one per picture, so a frame's items
  // keep their digests): the desktop's slots hold SDL pixels.
  engine::DrawList BrowserList(RenderScene& s) {
    engine::DrawList list;
    engine::BuildDrawList(s.scene, list);
    for (engine::DrawItem& item : list.items) {
      if (item.sprite != nullptr) {
        // The list holds raw sprite pointers, so this map has to own the sprites. Keeping them
        // between calls also means the same picture has the same address in each frame.
        std::shared_ptr<const Sprite>& mine = browserSprites_[item.sprite->name];
        if (!mine) {
          mine = SpriteOf(item.sprite->name.c_str());
        }
        item.sprite = mine.get();
      }
    }
    return list;
  }

  // The frame drawn by the desktop's renderer and by the batch; the count of pixels that differ
  // by more than a little in any channel.
  int Differences(RenderScene& s, const char* what) {
    s.scene.Start();
    SoftwareTarget target{540, 960};
    platform::SdlRenderer desktop{target.renderer, pictures, fonts_};
    desktop.Draw(s.scene, s.camera, s.screen);
    const engine::DrawList list = BrowserList(s);
    const engine::Rect view = s.camera->ViewRect(s.screen);
    const float ppu = 960.0f / view.height;
    WebGlBatch batch;
    batch.Build(list, &view, ppu, s.screen, 540.0f, 960.0f, pictures.art.get(), textures_, texts_);
    Raster raster(540, 960, s.camera->backgroundColor);
    raster.Draw(batch, pictures);
    int differing = 0;
    // Edges may fall a pixel apart (the desktop's software renderer rounds, filters and turns
    // pictures its own way); wherever both show a flat colour, it must be the same one.
    auto inside = [](auto at, int x, int y) {
      const Rgb c = at(x, y);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (!Near(at(x + dx, y + dy), c, 8)) {
            return false;
          }
        }
      }
      return true;
    };
    auto desktopAt = [&](int x, int y) { return PixelAt(target.surface, x, y); };
    auto browserAt = [&](int x, int y) { return raster.At(x, y); };
    // The outermost ring of pixels is left out because the flatness test reads one pixel further
    // in each direction.
    for (int y = 1; y < 959; ++y) {
      for (int x = 1; x < 539; ++x) {
        const Rgb a = desktopAt(x, y);
        const Rgb b = browserAt(x, y);
        if (inside(desktopAt, x, y) && inside(browserAt, x, y) && !Near(a, b, 24)) {
          // Only the first five differences are reported in detail, so a shifted picture doesn't
          // flood the log with thousands of lines. Counting goes on for the caller's check.
          if (differing < 5) {
            ADD_FAILURE() << what << ": at " << x << "," << y << " desktop " << a << " browser "
                          << b;
          }
          ++differing;
        }
      }
    }
    return differing;
  }

  // Must stay declared before the font reference. Members are initialised in declaration order,
  // and the constructor passes this holder to OpenFonts to obtain the reference.
  std::unique_ptr<platform::FontLibrary> fontHolder_;
  platform::FontLibrary& fonts_;
  Pictures pictures;
  // Tells the batch the size of both pages and where the plain picture lies. These numbers must
  // match the arrays the rasteriser samples, since pixel positions become fractions of the page
  // size.
  WebGlTextures textures_{Pictures::kWidth, Pictures::kHeight, kTextPageWidth,
                          kTextPageHeight,  kPlainAt,          kPlainAt};
  BoxTexts texts_;
  std::map<std::string, std::shared_ptr<const Sprite>> browserSprites_;
};

TEST_F(WebGlBatchTest, WorldSpritesLandAsTheDesktopDrawsThem) {
  RenderScene s;
  AddSprite(s, "split", {0.0f, 0.0f, 0.0f});
  AddSprite(s, "quarters", {-1.5f, 2.0f, 0.0f}).gameObject().transform().localRotation = 30.0f;
  // The mirrored copy must show blue on the left.
  AddSprite(s, "split", {1.5f, -2.0f, 0.0f}).flipX = true;
  auto& tinted = AddSprite(s, "quarters", {-1.0f, -3.0f, 0.0f});
  tinted.flipY = true;
  tinted.color = Color{0.5f, 1.0f, 1.0f, 0.6f};
  auto& turned = AddSprite(s, "quarters", {1.2f, 2.5f, 0.0f});
  turned.flipX = true;
  turned.gameObject().transform().localRotation = -120.0f;
  // Uneven scale combined with a flip and a turn exposes a wrong order of steps: scaling by 2 ×
  // 1.5 after the turn would skew the picture instead of stretching it along its own axes.
  turned.gameObject().transform().localScale = {2.0f, 1.5f, 1.0f};
  AddSprite(s, "split", {2.5f, 4.5f, 0.0f});    // partly off screen
  AddSprite(s, "split", {10.0f, 10.0f, 0.0f});  // far outside: culled
  EXPECT_EQ(Differences(s, "world"), 0);
}

TEST_F(WebGlBatchTest, UiImagesLandAsTheDesktopDrawsThem) {
  RenderScene s;
  GameObject& canvas = s.MakeCanvas("Canvas");
  AddImage(canvas, "panel", {0, 600}, {700, 300}, "panel");  // 9-slice, corners 20 px
  AddImage(canvas, "plain", {-200, 200}, {400, 200}).color = Color{0.0f, 0.0f, 1.0f, 1.0f};
  auto& tinted = AddImage(canvas, "tinted", {250, 200}, {300, 300}, "quarters");
  tinted.color = Color{1.0f, 0.5f, 0.5f, 0.7f};
  struct Fill {
    engine::FillMethod method;
    float amount;
    engine::Vector2 at;
  };
  // The fills stop at different places on purpose. As a radial sweep, 0.4 is 144 degrees and ends
  // in the second quarter, while 0.9 is 324 degrees and ends in the fourth, so shapes with
  // different corners are compared.
  for (const Fill& f : {Fill{engine::FillMethod::Horizontal, 0.3f, {-300, -250}},
                        Fill{engine::FillMethod::Vertical, 0.6f, {0, -250}},
                        Fill{engine::FillMethod::Radial360, 0.4f, {300, -250}},
                        Fill{engine::FillMethod::Radial360, 0.9f, {-300, -600}}}) {
    auto& image = AddImage(canvas, "fill", f.at, {240, 240}, "quarters");
    image.type = engine::ImageType::Filled;
    image.fillMethod = f.method;
    image.SetFillAmount(f.amount);
  }
  GameObject& viewport = RenderScene::MakeRect(canvas, "Viewport", {200, -650}, {300, 200});
  viewport.AddComponent<engine::RectMask>();
  // The row spans -30 to 270 units from the centre of a mask that ends at 150, so its right part
  // must be cut off.
  AddImage(viewport, "row", {120, 30}, {300, 120}, "split");
  AddImage(viewport, "plainRow", {-140, -60}, {200, 100}).color = Color{0.0f, 1.0f, 0.0f, 1.0f};
  // Turned and cut by the mask: its triangles are clipped, not scissored.
  AddImage(viewport, "turned", {-100, 80}, {160, 160}, "quarters").transform().localRotation =
      25.0f;
  // A dimming overlay over everything on a later canvas: square corners.
  GameObject& top = s.MakeCanvas("Top", 5);
  // Larger than the 1080 × 1920 unit canvas by 60 units at the left and right and 40 at the top
  // and bottom, so the whole screen lies under it. Its translucent black also shows whether the
  // later canvas is blended last.
  AddImage(top, "dim", {0, 0}, {1200, 2000}).color = Color{0.0f, 0.0f, 0.0f, 0.4f};
  EXPECT_EQ(Differences(s, "ui"), 0);
}

// A big field's frame: hundreds of sprites, labels between images, plain images, masks and cut
// fills, and still one draw call, with the clipped items' triangles inside their masks.
TEST_F(WebGlBatchTest, AWholeFrameIsOneDrawCallHoweverManyPicturesTextsAndMasks) {
  RenderScene s;
  constexpr int kSide = 30;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // The grid runs from -2.5 to 2.43 across and -4.5 to 4.2 up, so all 900 small sprites stay
      // in view and the exact count below holds.
      AddSprite(s, (x + y) % 2 ? "split" : "quarters",
                {-2.5f + 0.17f * static_cast<float>(x), -4.5f + 0.3f * static_cast<float>(y), 0.0f})
          .gameObject()
          .transform()
          .localScale = {0.15f, 0.15f, 1.0f};
    }
  }
  GameObject& canvas = s.MakeCanvas("Canvas");
  for (int i = 0; i < 12; ++i) {
    const auto y = static_cast<float>(800 - 140 * i);
    AddImage(canvas, "icon", {-300, y}, {100, 100}, i % 2 ? "white" : "panel");
    GameObject& label = RenderScene::MakeRect(canvas, "Label", {0, y}, {300, 80});
    label.AddComponent<engine::Text>().SetText(std::to_string(1000 + i) + "k");
    AddImage(canvas, "plain", {300, y}, {100, 100}).color = Color{0.2f, 0.4f, 0.9f, 1.0f};
  }
  GameObject& viewport = RenderScene::MakeRect(canvas, "Viewport", {0, -400}, {100, 100});
  viewport.AddComponent<engine::RectMask>();
  AddImage(viewport, "masked", {30, 20}, {100, 100}, "white").transform().localRotation = 20.0f;
  auto& bar = AddImage(canvas, "bar", {0, -700}, {400, 60}, "white");
  bar.type = engine::ImageType::Filled;
  bar.fillMethod = engine::FillMethod::Horizontal;
  bar.SetFillAmount(0.35f);
  s.scene.Start();
  engine::DrawList list;
  engine::BuildDrawList(s.scene, list);
  const engine::Rect view = s.camera->ViewRect(s.screen);
  WebGlBatch batch;
  batch.Build(list, &view, 100.0f, s.screen, 540.0f, 960.0f, pictures.art.get(), textures_, texts_);
  // Fatal, because the next lines read the first draw.
  ASSERT_EQ(batch.draws().size(), 1u);
  EXPECT_FALSE(batch.draws()[0].scissor);
  EXPECT_EQ(batch.draws()[0].count, batch.vertices().size());
  // 900 sprites, 12 rows of icon, label and plain box, then the masked picture and the bar: 938.
  // The mask itself isn't counted.
  EXPECT_EQ(batch.stats().drawn, kSide * kSide + 12 * 3 + 2);
  bool sawText = false;
  bool sawAtlas = false;
  for (const WebGlVertex& v : batch.vertices()) {
    sawText = sawText || v.page == WebGlPage::Texts;
    sawAtlas = sawAtlas || v.page == WebGlPage::Atlas;
  }
  EXPECT_TRUE(sawText && sawAtlas) << "both pages in the one draw";
  // The bar's fill (35 % of 200 px from x 170) is cut to its rectangle; masks are drawn as the
  // desktop draws them (UiImagesLandAsTheDesktopDrawsThem).
  const size_t n = batch.vertices().size();
  for (size_t i = n - 6; i < n; ++i) {  // the bar: the last item
    // Vertices follow the order of the list, so the last two triangles belong to the bar. Its fill
    // ends at 170 + 70 = 240 pixels, with a hundredth allowed for float rounding.
    EXPECT_LE(batch.vertices()[i].x, 170.0f + 70.0f + 0.01f);
  }

  // A steady frame reuses the lists' storage.
  const WebGlVertex* storage = batch.vertices().data();
  batch.Build(list, &view, 100.0f, s.screen, 540.0f, 960.0f, pictures.art.get(), textures_, texts_);
  // The same list needs the same number of vertices, so an unchanged address shows that the second
  // build didn't allocate a new buffer.
  EXPECT_EQ(batch.vertices().data(), storage);
}

// A fixed sequence of the changes a game makes (moves, turns, fades, objects shown and hidden,
// texts growing and shrinking, a masked picture moving, siblings reordered, orders swapped), each
// frame built for the regions engine::FrameDamage finds and drawn over the kept picture, then
// compared, every pixel, with the same frame drawn whole.
TEST_F(WebGlBatchTest, PartialRedrawsMatchWholeFramesThroughAMixOfChanges) {
  RenderScene s;
  AddSprite(s, "white", {0.0f, 0.0f, 0.0f}).transform().localScale = {3.0f, 5.0f, 1.0f};
  std::vector<engine::SpriteRenderer*> sprites;
  const char* names[] = {"split", "quarters", "split", "quarters", "split", "quarters"};
  for (int i = 0; i < 6; ++i) {
    engine::SpriteRenderer& sr = AddSprite(
        s, names[i],
        {-1.5f + 0.6f * static_cast<float>(i), -1.0f + 0.4f * static_cast<float>(i % 3), 0.0f});
    sr.sortingOrder = 1 + i % 3;
    sprites.push_back(&sr);
  }
  GameObject& canvas = s.MakeCanvas("Canvas");
  engine::Image& panel = AddImage(canvas, "Panel", {0.0f, -500.0f}, {500.0f, 160.0f}, "panel");
  panel.color = Color{0.2f, 0.3f, 0.8f, 0.9f};
  GameObject& masked = RenderScene::MakeRect(canvas, "Masked", {0.0f, 500.0f}, {300.0f, 120.0f});
  masked.AddComponent<engine::RectMask>();
  engine::Image& inside = AddImage(masked, "Inside", {60.0f, 0.0f}, {240.0f, 240.0f}, "split");
  engine::Image& badge = AddImage(canvas, "Badge", {-150.0f, -480.0f}, {90.0f, 90.0f});
  badge.color = Color{0.9f, 0.1f, 0.1f, 1.0f};
  GameObject& label = RenderScene::MakeRect(canvas, "Label", {0.0f, -300.0f}, {200.0f, 80.0f});
  auto& text = label.AddComponent<engine::Text>();
  text.SetText("12");
  text.fontSize = 48;
  s.scene.Start();

  const engine::Rect view = s.camera->ViewRect(s.screen);
  const float ppu = 960.0f / view.height;
  const engine::OutputMap map = engine::OutputMap::Of(540, 960, 540.0f, 960.0f);
  const Color clear = s.camera->backgroundColor;
  engine::FrameDamage damage;
  Raster kept(540, 960, clear);
  WebGlBatch batch;
  WebGlBatch whole;
  // A fixed seed, with a plain remainder in place of a standard distribution, gives the same steps
  // on every platform: the generator's output is laid down by the standard, whereas the
  // distributions' results are not.
  std::mt19937 random(11);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int partial = 0;
  for (int step = 0; step < 80; ++step) {
    engine::SpriteRenderer& sr = *sprites[static_cast<size_t>(pick(6))];
    engine::Transform& t = sr.transform();
    switch (pick(9)) {
      case 0:
        t.localPosition.x += 0.05f * static_cast<float>(pick(9) - 4);
        break;
      case 1:
        t.localRotation = static_cast<float>(pick(8)) * 11.25f;
        break;
      case 2:
        // Braces evaluate their values from left to right, unlike function arguments, so the width
        // always takes the first number drawn and the sequence stays repeatable.
        t.localScale = {0.6f + 0.2f * static_cast<float>(pick(4)),
                        0.6f + 0.2f * static_cast<float>(pick(4)), 1.0f};
        break;
      case 3:
        // Includes alpha 0 and 1, so a sprite can vanish or turn opaque without leaving the scene.
        sr.color.a = 0.25f * static_cast<float>(pick(5));
        break;
      case 4:
        sr.gameObject().SetActive(!sr.gameObject().activeSelf());
        break;
      case 5:
        // The box's width follows the length: "12.35k" is 60 pixels wide, "7 coins" 70 and "999
        // coins" 90. When a text shrinks, the strip it no longer covers has to be redrawn as well.
        text.SetText(pick(2) ? "12.35k" : std::to_string(pick(1000)) + " coins");
        break;
      case 6:
        inside.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {static_cast<float>(pick(200) - 100), static_cast<float>(pick(100) - 50)});
        break;
      case 7:
        (pick(2) ? panel : badge).gameObject().SetAsLastSibling();
        badge.transform().localRotation = static_cast<float>(pick(4)) * 15.0f;
        break;
      default:
        sr.sortingOrder = 1 + pick(3);
        break;
    }
    s.scene.Update();
    s.scene.LateUpdate();
    // Built after both updates, so whatever the components change there is part of this frame's
    // digests, boxes and vertices alike.
    const engine::DrawList list = BrowserList(s);
    std::vector<uint64_t> digests;
    for (const engine::DrawItem& item : list.items) {
      digests.push_back(engine::FrameDigest::OfItem(item));
    }
    // Answers where an item lands in output pixels. A local class can't use the test's local
    // variables, so it gets pointers to them, which are filled in before the comparison.
    struct Boxes final : engine::FrameDamage::Boxes {
      const engine::DrawList* list = nullptr;
      const engine::Rect* view = nullptr;
      float ppu = 1.0f;
      const engine::OutputMap* map = nullptr;
      BoxTexts* texts = nullptr;
      engine::PixelRect Box(size_t i) override {
        const engine::DrawItem& item = list->items[i];
        // World items come first in the list, and the UI starts at uiBegin. The two kinds are
        // placed by different rules, so the box needs to know which one it has.
        const bool world = i < list->uiBegin;
        engine::Vector2 size{};
        const platform::WebTextEntry* e = nullptr;
        if (!world && item.kind == engine::DrawKind::Text) {
          const engine::TextRaster raster = engine::RasterOf(item, map->scaleY);
          e = texts->Text(static_cast<const engine::Text*>(item.source)->text(), raster);
          // A text's size comes from the text source, not from its item, so it is asked for here
          // with the raster for this output scale. The numbers are copied at once because the
          // shared entry changes with the next request.
          size = {static_cast<float>(e->width), static_cast<float>(e->height)};
        }
        return engine::ItemOutputBox(item, world, *view, ppu, *map, e ? &size : nullptr);
      }
    } boxes;
    boxes.list = &list;
    boxes.view = &view;
    boxes.ppu = ppu;
    boxes.map = &map;
    boxes.texts = &texts_;
    // View, clear colour, map and output size stay the same for all 80 steps, so the differences
    // between frames come from the items alone.
    const uint64_t key = engine::FrameDamage::KeyOf(true, view, clear, map, 540, 960);
    // The order of calls matters: Compare finds the damaged regions, Build reads them through the
    // last argument, the kept picture is drawn, and Presented closes the frame before the next
    // comparison.
    partial += damage.Compare(digests, key, 540, 960, boxes);
    batch.Build(list, &view, ppu, s.screen, 540.0f, 960.0f, pictures.art.get(), textures_, texts_,
                &damage);
    kept.Draw(batch, pictures);
    damage.Presented();
    // At most one draw per damaged region. A step that changes nothing may therefore draw nothing
    // and leave the kept picture as it is.
    EXPECT_LE(batch.draws().size(), damage.regions().size());
    whole.Build(list, &view, ppu, s.screen, 540.0f, 960.0f, pictures.art.get(), textures_, texts_);
    // A fresh surface each step, so an error left in the kept picture can't be in the reference
    // too.
    Raster reference(540, 960, clear);
    reference.Draw(whole, pictures);
    for (int y = 0; y < 960; ++y) {
      for (int x = 0; x < 540; ++x) {
        // Exact equality is possible here because both pictures come from the same rasteriser with
        // the same arithmetic. Any stale or doubly blended pixel counts, and the first one ends
        // the test.
        if (!(kept.At(x, y) == reference.At(x, y))) {
          FAIL() << "step " << step << ": differs at " << x << "," << y << ": " << kept.At(x, y)
                 << " vs " << reference.At(x, y);
        }
      }
    }
  }
  // Without this lower bound the test would also pass if every frame were redrawn whole, since the
  // pixels would still match.
  EXPECT_GT(partial, 40) << "most changes redraw only part of the frame";
}

TEST_F(WebGlBatchTest, ItemsClippedAwayAreNeitherDrawnNorCountedByEitherRenderer) {
  RenderScene s;
  GameObject& canvas = s.MakeCanvas("Canvas");
  GameObject& shown = RenderScene::MakeRect(canvas, "Shown", {0, 0}, {300, 200});
  shown.AddComponent<engine::RectMask>();
  AddImage(shown, "inside", {0, 0}, {200, 100}, "white");
  // A bar filled only as far as its mask's left edge.
  auto& bar = AddImage(shown, "bar", {-100, 0}, {200, 100}, "white");
  bar.type = engine::ImageType::Filled;
  bar.fillMethod = engine::FillMethod::Horizontal;
  // The bar spans -200 to 0 units from the mask's centre, so a fill of 0.2 ends at -160. The mask
  // begins at -150, and nothing of the bar is left to show.
  bar.SetFillAmount(0.2f);
  // A list scrolled out of the screen: every row of it is masked away.
  GameObject& away = RenderScene::MakeRect(canvas, "Away", {3000, 0}, {300, 200});
  away.AddComponent<engine::RectMask>();
  AddImage(away, "row", {0, 0}, {200, 100}, "white");
  AddImage(away, "plainRow", {0, 50}, {200, 100});
  RenderScene::MakeRect(away, "Label", {0, 0}, {200, 80})
      .AddComponent<engine::Text>()
      .SetText("away");
  s.scene.Start();

  SoftwareTarget target{540, 960};
  platform::SdlRenderer desktop{target.renderer, pictures, fonts_};
  desktop.Draw(s.scene, s.camera, s.screen);
  EXPECT_EQ(desktop.stats().drawn, 1);

  const engine::DrawList list = BrowserList(s);
  WebGlBatch batch;
  // The scene has UI items only, so the batch is built without a world view.
  batch.Build(list, nullptr, 1.0f, s.screen, 540.0f, 960.0f, pictures.art.get(), textures_, texts_);
  EXPECT_EQ(batch.stats().drawn, 1);
  // One quad is two triangles, six vertices. The clipped items must add no vertices at all, not
  // even triangles without area.
  EXPECT_EQ(batch.vertices().size(), 6u);  // the one image shown, nothing under empty scissors
}

TEST_F(WebGlBatchTest, TextsAreAskedAtTheDesktopsSizesAndPlacedAsAligned) {
  struct Case {
    engine::TextAlignment alignment;
    WebTextAlign align;
    float x, y;  // the text quad's top-left corner, output pixels
  };
  // The label: 400 × 100 canvas units at the centre, so pixels 170..370 × 455..505; the boxes
  // are 10 px a character wide (5 characters) and 20 px high.
  const Case cases[] = {
      {engine::TextAlignment::UpperLeft, WebTextAlign::Left, 170, 455},
      {engine::TextAlignment::MiddleCenter, WebTextAlign::Center, 245, 470},
      {engine::TextAlignment::LowerRight, WebTextAlign::Right, 320, 485},
  };
  for (const Case& c : cases) {
    RenderScene s;
    GameObject& canvas = s.MakeCanvas("Canvas");
    GameObject& label = RenderScene::MakeRect(canvas, "Label", {0, 0}, {400, 100});
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 40;
    text.alignment = c.alignment;
    text.SetText("hello");
    s.scene.Start();
    engine::DrawList list;
    engine::BuildDrawList(s.scene, list);
    // The text source belongs to the fixture and outlives each case, so requests from the previous
    // alignment are dropped before counting.
    texts_.asked.clear();
    WebGlBatch batch;
    batch.Build(list, nullptr, 1.0f, s.screen, 540.0f, 960.0f, pictures.art.get(), textures_,
                texts_);
    ASSERT_EQ(texts_.asked.size(), 1u);
    EXPECT_EQ(texts_.asked[0].text, "hello");
    EXPECT_EQ(texts_.asked[0].raster, 20);  // 40 units at half a pixel each
    EXPECT_EQ(texts_.asked[0].wrap, 200);   // the label's width in raster pixels
    EXPECT_EQ(texts_.asked[0].align, c.align);
    ASSERT_EQ(batch.vertices().size(), 6u);
    EXPECT_FLOAT_EQ(batch.vertices()[0].x, c.x);
    EXPECT_FLOAT_EQ(batch.vertices()[0].y, c.y);
    // Vertex 0 is the quad's top-left corner and vertex 2 the opposite one, so together they fix
    // both position and size.
    EXPECT_FLOAT_EQ(batch.vertices()[2].x, c.x + 50.0f);
    EXPECT_FLOAT_EQ(batch.vertices()[2].y, c.y + 20.0f);
    for (const WebGlVertex& v : batch.vertices()) {
      EXPECT_EQ(v.page, WebGlPage::Texts);
      EXPECT_GE(v.u * kTextPageWidth, 100.0f - 0.01f);  // the entry's place in the page
    }
  }
}

TEST_F(WebGlBatchTest, SpritesTheAtlasLacksAreSkippedAndAskedForOnce) {
  RenderScene s;
  auto& unknown = AddSprite(s, "nothing_here", {0.0f, 0.0f, 0.0f});
  AddSprite(s, "split", {1.0f, 0.0f, 0.0f});
  s.scene.Start();
  engine::DrawList list;
  engine::BuildDrawList(s.scene, list);
  const engine::Rect view = s.camera->ViewRect(s.screen);
  WebGlBatch batch;
  // The second round shows that a missing picture stays skipped once its slot has been filled, and
  // that its neighbour is still drawn.
  for (int frame = 0; frame < 2; ++frame) {
    batch.Build(list, &view, 100.0f, s.screen, 540.0f, 960.0f, pictures.art.get(), textures_,
                texts_);
    EXPECT_EQ(batch.stats().drawn, 1);
    EXPECT_EQ(batch.vertices().size(), 6u);
  }
  // The batch leaves a region of width 0 in the sprite's texture slot to remember the miss, so a
  // filled slot doesn't by itself mean there is something to draw. The cast below is valid because
  // the desktop renderer, which uses the slot for its own type, doesn't run in this test.
  ASSERT_TRUE(unknown.sprite->texture);
  EXPECT_EQ(static_cast<const platform::AtlasRegion*>(unknown.sprite->texture.get())->width, 0);
}

TEST_F(WebGlBatchTest, ThePlainPictureIsTheDesktopsRoundedSquare) {
  const std::vector<uint8_t> plain = WebGlBatch::PlainPixels();
  const int n = engine::kPlainSize;
  ASSERT_EQ(plain.size(), static_cast<size_t>(n * n * 4));
  auto alpha = [&](int x, int y) { return plain[(static_cast<size_t>(y * n + x)) * 4 + 3]; };
  // Opposite corners are fully transparent while the middle of the top edge is opaque, which tells
  // a rounded square from both a full square and an empty picture.
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(n - 1, n - 1), 0);
  EXPECT_EQ(alpha(n / 2, 0), 255);  // the straight edges are whole
  EXPECT_EQ(alpha(n / 2, n / 2), 255);
  // Premultiplied white: colour equals alpha everywhere.
  for (size_t i = 0; i < plain.size(); i += 4) {
    ASSERT_EQ(plain[i], plain[i + 3]);
  }
}

}  // namespace
}  // namespace platform_test
