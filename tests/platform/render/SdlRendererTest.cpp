/*
 * Draws small scenes into a software surface and checks the resulting pixels. Test pictures are
 * plain colours from a source that also counts how often it is asked, so the tests can check both
 * where things land and how much work a frame costs. Most tests build objects with the fixture's
 * helpers and call Frame, which starts the scene once and draws it in full. The last two go
 * through RenderIfChanged instead, and compare its partial redraws with a second renderer that
 * draws the same scene from scratch.
 */
#include "platform/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../PlatformFixture.h"
#include "engine/render/Grid.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace platform_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

class SdlRendererTest : public ::testing::Test {
 protected:
  SdlRendererTest() : fonts_(OpenFonts(fontHolder_)) {
    source.Add("red", 100, 100, kRed);
    source.Add("blue", 100, 100, kBlue);
    source.Add("white", 100, 100, kWhite);
    source.Add("split", 100, 100, kRed, kBlue);  // left half red, right half blue
    source.Add("green_tile", 128, 128, kGreen);
  }

  // Returns the component so that a test can go on to change its colour, order or transform. The
  // sprite name also becomes the object's name, which the partial redraw test relies on when it
  // looks up "red" in the scene.
  engine::SpriteRenderer& AddSprite(const std::string& sprite, engine::Vector3 at, int order = 0) {
    GameObject& o = world.scene.CreateObject(sprite);
    o.transform().localPosition = at;
    auto& sr = o.AddComponent<engine::SpriteRenderer>();
    sr.sprite = Sprite::Make(sprite, 100, 100);
    sr.sortingOrder = order;
    return sr;
  }

  engine::Image& AddImage(GameObject& canvas, const std::string& name, engine::Vector2 at,
                          engine::Vector2 size, const char* sprite = nullptr) {
    GameObject& o = RenderScene::MakeRect(canvas, name, at, size);
    auto& image = o.AddComponent<engine::Image>();
    // Without a sprite name the image keeps no picture and is drawn as a plain rectangle.
    if (sprite) {
      image.sprite = Sprite::Make(sprite, 100, 100);
    }
    return image;
  }

  // Starts the scene on the first call only, so objects must be added before it. The same surface
  // is returned each time and drawn over by the next call, so pixels have to be read before
  // another frame is asked for. A test that starts the scene itself sets started_ to keep this
  // from doing it again.
  SDL_Surface* Frame() {
    if (!started_) {
      world.scene.Start();
      started_ = true;
    }
    renderer.Draw(world.scene, world.camera, world.screen);
    return target.surface;
  }

  std::unique_ptr<platform::FontLibrary> fontHolder_;
  platform::FontLibrary& fonts_;
  SolidSource source;
  RenderScene world;
  SoftwareTarget target{540, 960};
  // Declared after the target, source and fonts it is built from, since members are initialised in
  // declaration order and destroyed in reverse.
  platform::SdlRenderer renderer{target.renderer, source, fonts_};
  bool started_ = false;
};

TEST_F(SdlRendererTest, SpriteLandsWhereTheCameraShowsItsPosition) {
  AddSprite("red", {1.0f, 2.0f, 0.0f});
  SDL_Surface* s = Frame();
  // World (1, 2) is 100 px right of and 200 px above the centre; the sprite is 100 px square.
  EXPECT_EQ(PixelAt(s, 370, 280), kRed);
  // The square spans x 320 to 420 and y 230 to 330, so 325 is just inside its left edge, while 310
  // and the row 340 are outside.
  EXPECT_EQ(PixelAt(s, 325, 280), kRed);
  EXPECT_EQ(PixelAt(s, 310, 280), kBlack);
  EXPECT_EQ(PixelAt(s, 370, 340), kBlack);
  EXPECT_EQ(PixelAt(s, 270, 480), kBlack);
}

TEST_F(SdlRendererTest, TintMultipliesTheSpriteColour) {
  AddSprite("white", {}).color = Color{0.0f, 1.0f, 0.0f, 1.0f};
  // Half-transparent white over the black background gives 255 × 0.5, about 128; the tolerance of
  // 2 allows for rounding in the blend. Two units to the right is 200 px, hence the probe at x
  // 470.
  AddSprite("white", {2.0f, 0.0f, 0.0f}).color = Color{1.0f, 1.0f, 1.0f, 0.5f};
  SDL_Surface* s = Frame();
  EXPECT_EQ(PixelAt(s, 270, 480), kGreen);
  EXPECT_TRUE(Near(PixelAt(s, 470, 480), {128, 128, 128}, 2)) << PixelAt(s, 470, 480);
}

TEST_F(SdlRendererTest, HigherSortingOrderDrawsOnTopWhateverTheHierarchyOrder) {
  struct Case {
    int redOrder;
    int blueOrder;
    Rgb expected;
  };
  // With equal orders the sprite created later wins, so the last case expects blue.
  for (const Case& c : {Case{2, 1, kRed}, Case{1, 2, kBlue}, Case{0, 0, kBlue}}) {
    // Each case gets its own scene, while the renderer is reused, so whatever it keeps from the
    // previous scene must not show in the next.
    RenderScene fresh;
    GameObject& red = fresh.scene.CreateObject("red");
    auto& r = red.AddComponent<engine::SpriteRenderer>();
    r.sprite = Sprite::Make("red", 100, 100);
    r.sortingOrder = c.redOrder;
    GameObject& blue = fresh.scene.CreateObject("blue");
    auto& b = blue.AddComponent<engine::SpriteRenderer>();
    b.sprite = Sprite::Make("blue", 100, 100);
    b.sortingOrder = c.blueOrder;
    fresh.scene.Start();
    renderer.Draw(fresh.scene, fresh.camera, fresh.screen);
    EXPECT_EQ(PixelAt(target.surface, 270, 480), c.expected)
        << "red " << c.redOrder << ", blue " << c.blueOrder;
  }
}

TEST_F(SdlRendererTest, FlipsAndRotationTurnThePicture) {
  struct Case {
    bool flipX;
    float rotation;
    int x, y;  // a point 25 px from the centre
    Rgb expected;
  };
  const Case cases[] = {
      {false, 0.0f, 245, 480, kRed},   // left half is red
      {true, 0.0f, 245, 480, kBlue},   // mirrored
      {false, 90.0f, 270, 505, kRed},  // a quarter turn anticlockwise puts the left half below
      {false, 90.0f, 270, 455, kBlue},
  };
  for (const Case& c : cases) {
    RenderScene fresh;
    GameObject& o = fresh.scene.CreateObject("split");
    // The angle is in degrees and turns anticlockwise, while rows on the surface count downwards.
    // The left half thus moves from 25 px left of the centre, x 245, to 25 px below it, y 505.
    o.transform().localRotation = c.rotation;
    auto& sr = o.AddComponent<engine::SpriteRenderer>();
    sr.sprite = Sprite::Make("split", 100, 100);
    sr.flipX = c.flipX;
    fresh.scene.Start();
    renderer.Draw(fresh.scene, fresh.camera, fresh.screen);
    EXPECT_EQ(PixelAt(target.surface, c.x, c.y), c.expected)
        << "flip " << c.flipX << " rotation " << c.rotation;
  }
}

TEST_F(SdlRendererTest, TilesDrawInTheirCellsAndAnimateWithGameTime) {
  GameObject& grid = world.scene.CreateObject("Grid");
  grid.AddComponent<engine::Grid>();
  auto& layer = grid.CreateChild("Ground").AddComponent<engine::Tilemap>();
  auto still = std::make_shared<engine::Tile>();
  // 128 pixels at 128 pixels per unit make one unit, so the picture fills its cell exactly.
  still->sprite = Sprite::Make("green_tile", 128, 128, 128.0f);
  layer.SetTile({0, 0, 0}, still);
  auto water = std::make_shared<engine::Tile>();
  water->frames = {Sprite::Make("red", 100, 100), Sprite::Make("blue", 100, 100)};
  // At one frame a second, time 0 shows the first frame, red, and 1.5 seconds falls within the
  // second one, blue.
  water->framesPerSecond = 1.0f;
  layer.SetTile({-2, -1, 0}, water);

  SDL_Surface* s = Frame();
  // Cell (0, 0) spans world x 0..1, y 0..1: pixels x 270..370, y 380..480 from the top.
  EXPECT_EQ(PixelAt(s, 320, 430), kGreen);
  // Five pixels left of the cell's left edge at x 270, so the tile must not spill over.
  EXPECT_EQ(PixelAt(s, 265, 430), kBlack);
  // Cell (-2, -1) centre is world (-1.5, -0.5).
  EXPECT_EQ(PixelAt(s, 120, 530), kRed);
  // Only the clock moves; the scene is not updated. The new frame must therefore come from the
  // game time read while drawing.
  world.app.time().Advance(1.5f);
  s = Frame();
  EXPECT_EQ(PixelAt(s, 120, 530), kBlue);
}

TEST_F(SdlRendererTest, UiDrawsOverTheWorldAndCanvasesBySortOrder) {
  // An order of 1000 is far above both canvases' 5 and 1, but world sprites stay below the
  // interface whatever their order.
  AddSprite("red", {}, 1000);
  GameObject& top = world.MakeCanvas("Top", 5);
  GameObject& bottom = world.MakeCanvas("Bottom", 1);
  // 200 canvas units are 100 px; "Top" comes first in the hierarchy but sorts above.
  AddImage(top, "blue", {0, 0}, {100, 100}, "blue");
  AddImage(bottom, "white", {0, 0}, {200, 200}, "white");
  SDL_Surface* s = Frame();
  EXPECT_EQ(PixelAt(s, 270, 480), kBlue);
  EXPECT_EQ(PixelAt(s, 300, 480), kWhite);  // outside the 50 px blue square, inside the white
  // Both the white image and the red sprite end at x 320, so past that the background shows.
  EXPECT_EQ(PixelAt(s, 330, 480), kBlack);
}

TEST_F(SdlRendererTest, FillAmountShowsThatPartOfTheImage) {
  GameObject& canvas = world.MakeCanvas("Canvas");
  // 400 × 400 canvas units: pixels 170..370 × 380..580 from the top.
  engine::Image& image = AddImage(canvas, "bar", {0, 0}, {400, 400}, "white");
  image.type = engine::ImageType::Filled;
  image.SetFillAmount(0.5f);
  struct Probe {
    int x, y;
    bool filled;
  };
  struct Case {
    engine::FillMethod method;
    std::vector<Probe> probes;
  };
  // The probes sit close to the halfway line. Horizontal filling starts at the left, so around the
  // middle column 270 the point at 268 is filled and 272 is not. Vertical filling starts at the
  // bottom, so 482 is filled and 478 is not.
  const Case cases[] = {
      {engine::FillMethod::Horizontal, {{175, 480, true}, {268, 480, true}, {272, 480, false}}},
      {engine::FillMethod::Vertical, {{270, 575, true}, {270, 482, true}, {270, 478, false}}},
      // Half a turn clockwise from the top fills the right half.
      {engine::FillMethod::Radial360,
       {{330, 400, true}, {330, 560, true}, {210, 400, false}, {210, 560, false}}},
  };
  for (const Case& c : cases) {
    // The same image is changed between frames, so a shape kept from the previous method would be
    // noticed.
    image.fillMethod = c.method;
    SDL_Surface* s = Frame();
    int covered = 0;
    for (int y = 380; y < 580; ++y) {
      for (int x = 170; x < 370; ++x) {
        covered += PixelAt(s, x, y) == kWhite;
      }
    }
    // Half of the 200 × 200 px square is 20000 pixels. The allowance of 600 is three full rows or
    // columns, enough for a soft or slightly shifted edge but not for a wrong shape.
    EXPECT_NEAR(covered, 200 * 200 / 2, 200 * 3) << static_cast<int>(c.method);
    for (const Probe& p : c.probes) {
      EXPECT_EQ(PixelAt(s, p.x, p.y) == kWhite, p.filled)
          << static_cast<int>(c.method) << " at " << p.x << "," << p.y;
    }
  }
  image.fillMethod = engine::FillMethod::Radial360;
  image.SetFillAmount(0.25f);
  SDL_Surface* s = Frame();
  EXPECT_EQ(PixelAt(s, 330, 420), kWhite);  // upper right quarter
  EXPECT_EQ(PixelAt(s, 330, 540), kBlack);
  // An amount of zero must leave nothing at all, not even a thin line at the starting angle.
  image.SetFillAmount(0.0f);
  s = Frame();
  EXPECT_EQ(PixelAt(s, 270, 480), kBlack);
}

TEST_F(SdlRendererTest, PlainImagesAreRoundedTintedRectangles) {
  GameObject& canvas = world.MakeCanvas("Canvas");
  AddImage(canvas, "plain", {0, 0}, {400, 200}).color = Color{0.0f, 0.0f, 1.0f, 1.0f};
  SDL_Surface* s = Frame();
  // 200 × 100 px from (170, 430); the corner radius is 7 px.
  EXPECT_EQ(PixelAt(s, 270, 480), kBlue);
  // The middle of the left edge is filled right up to the border, whereas the corner pixels below
  // stay black because the corners are rounded off.
  EXPECT_EQ(PixelAt(s, 171, 480), kBlue);
  EXPECT_EQ(PixelAt(s, 170, 430), kBlack);
  EXPECT_EQ(PixelAt(s, 369, 529), kBlack);
}

TEST_F(SdlRendererTest, RectMaskClipsItsChildren) {
  GameObject& canvas = world.MakeCanvas("Canvas");
  GameObject& viewport = RenderScene::MakeRect(canvas, "Viewport", {0, 0}, {200, 200});
  viewport.AddComponent<engine::RectMask>();
  GameObject& row = RenderScene::MakeRect(viewport, "Row", {100, 0}, {200, 100});
  row.AddComponent<engine::Image>().sprite = Sprite::Make("white", 100, 100);
  SDL_Surface* s = Frame();
  // The viewport is pixels 220..320; the row 245..345 horizontally.
  EXPECT_EQ(PixelAt(s, 300, 480), kWhite);
  // This point lies within the row but past the viewport's right edge at x 320, so it is the mask
  // that keeps it black, not the end of the row.
  EXPECT_EQ(PixelAt(s, 330, 480), kBlack);
}

// The bright pixels inside a box: how many, and their mean column.
struct Ink {
  int count = 0;
  double meanX = 0.0;
};
// The box includes x0 and y0 but not x1 and y1, so boxes that share an edge count no pixel twice.
// Pixels with red above 128 count, which takes in white text and leaves out its faint edges. An
// empty box returns a mean of 0 instead of dividing by zero.
Ink InkIn(SDL_Surface* s, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (PixelAt(s, x, y).r > 128) {
        ++ink.count;
        ink.meanX += x;
      }
    }
  }
  if (ink.count > 0) {
    ink.meanX /= ink.count;
  }
  return ink;
}

TEST_F(SdlRendererTest, TextIsDrawnInsideItsRectangleAsAligned) {
  GameObject& canvas = world.MakeCanvas("Canvas");
  // 600 × 100 canvas units: pixels 120..420 × 455..505.
  GameObject& label = RenderScene::MakeRect(canvas, "Label", {0, 0}, {600, 100});
  auto& text = label.AddComponent<engine::Text>();
  text.SetText("Level 12");
  text.fontSize = 60;
  text.color = Color::White();
  struct Case {
    engine::TextAlignment alignment;
    double minMean, maxMean;
  };
  // The label spans x 120 to 420 with its middle at 270. The mean column of the letters must fall
  // in the left part, around the middle or in the right part. The ranges do not overlap, so no
  // alignment can pass for another.
  for (const Case& c : {Case{engine::TextAlignment::MiddleLeft, 120, 200},
                        Case{engine::TextAlignment::MiddleCenter, 250, 290},
                        Case{engine::TextAlignment::MiddleRight, 340, 420}}) {
    text.alignment = c.alignment;
    SDL_Surface* s = Frame();
    const Ink inside = InkIn(s, 120, 455, 420, 505);
    EXPECT_GT(inside.count, 200) << static_cast<int>(c.alignment);
    EXPECT_GE(inside.meanX, c.minMean) << static_cast<int>(c.alignment);
    EXPECT_LE(inside.meanX, c.maxMean) << static_cast<int>(c.alignment);
    // Looks for ink above and below the label. The rows from 450 to 509 are left out, which allows
    // a few pixels around the label's own rows 455 to 504.
    EXPECT_EQ(InkIn(s, 0, 0, 540, 450).count + InkIn(s, 0, 510, 540, 960).count, 0);
  }
}

TEST_F(SdlRendererTest, SteadyFramesMakeNoNewTexturesOrTexts) {
  AddSprite("red", {});
  GameObject& canvas = world.MakeCanvas("Canvas");
  AddImage(canvas, "panel", {0, 300}, {300, 100}).color = Color::Hex(0x336699);
  GameObject& label = RenderScene::MakeRect(canvas, "Label", {0, -300}, {600, 100});
  auto& text = label.AddComponent<engine::Text>();
  text.SetText("45%");
  Frame();
  // A copy, so that later frames cannot change the numbers being compared against.
  const auto first = renderer.stats();
  // The three things drawn are the sprite, the panel and the text.
  EXPECT_EQ(first.drawn, 3);
  const int requests = source.requests;
  // A colour change alone keeps the text's texture.
  text.color = Color::Hex(0xFF0000);
  Frame();
  Frame();
  // These counters keep adding up from frame to frame, so an equal value means that the two frames
  // in between made nothing new. The colour change must therefore be applied while drawing, not
  // baked into the text's texture.
  EXPECT_EQ(renderer.stats().texturesCreated, first.texturesCreated);
  EXPECT_EQ(renderer.stats().textsRendered, first.textsRendered);
  EXPECT_EQ(source.requests, requests);
  text.SetText("46%");
  Frame();
  // Changing the string must render the text exactly once more.
  EXPECT_EQ(renderer.stats().textsRendered, first.textsRendered + 1);
}

TEST_F(SdlRendererTest, SpritesOutsideTheViewAreCulledAndUnknownPicturesSkipped) {
  AddSprite("red", {});
  // Ten units to the right is 1000 px from the centre, far beyond the 270 px to the screen's edge.
  AddSprite("red", {10.0f, 0.0f, 0.0f});
  // This position is on screen, but the source has no such picture. It must count neither as
  // culled nor as drawn, which is why both counters stay at 1.
  AddSprite("nowhere", {0.0f, 2.0f, 0.0f});
  SDL_Surface* s = Frame();
  EXPECT_EQ(renderer.stats().culled, 1);
  EXPECT_EQ(renderer.stats().drawn, 1);
  EXPECT_EQ(PixelAt(s, 270, 280), kBlack);
  // The unknown name is asked for once, not every frame.
  const int requests = source.requests;
  Frame();
  EXPECT_EQ(source.requests, requests);
}

TEST(SdlRendererHiDpi, ScreenPixelsMapOntoALargerOutput) {
  std::unique_ptr<platform::FontLibrary> holder;
  platform::FontLibrary& fonts = OpenFonts(holder);
  SolidSource source;
  source.Add("red", 100, 100, kRed);
  RenderScene world;
  GameObject& o = world.scene.CreateObject("red");
  o.AddComponent<engine::SpriteRenderer>().sprite = Sprite::Make("red", 100, 100);
  GameObject& canvas = world.MakeCanvas("Canvas");
  GameObject& label = RenderScene::MakeRect(canvas, "Label", {0, -400}, {800, 200});
  auto& text = label.AddComponent<engine::Text>();
  text.SetText("Hi");
  text.color = Color::White();
  world.scene.Start();

  // The drawable is twice the screen, as on a HiDPI window.
  SoftwareTarget big(1080, 1920);
  platform::SdlRenderer renderer(big.renderer, source, fonts);
  renderer.Draw(world.scene, world.camera, world.screen);
  // At twice the size the sprite is 200 px wide, so its edge is 100 px from the centre at x 540:
  // 95 is inside and 105 outside.
  EXPECT_EQ(PixelAt(big.surface, 540 + 95, 960), kRed);
  EXPECT_EQ(PixelAt(big.surface, 540 + 105, 960), kBlack);
  SoftwareTarget small(540, 960);
  platform::SdlRenderer lowRes(small.renderer, source, fonts);
  lowRes.Draw(world.scene, world.camera, world.screen);
  // Text is rasterised at the output size, not scaled up from the screen's: its edges stay as
  // thin, so far fewer of its pixels are partly covered.
  auto edgeShare = [](SDL_Surface* s) {
    int ink = 0;
    int partial = 0;
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) {
        const Rgb p = PixelAt(s, x, y);
        if (p.g > 0) {  // white text, not the red sprite
          ++ink;
          partial += p.g > 30 && p.g < 225;
        }
      }
    }
    return static_cast<double>(partial) / ink;
  };
  // Doubling the size gives four times the letter area but only about twice the edge length, so
  // text rasterised at that size has roughly half the share. Text scaled up from the small size
  // would keep its share near 1, and 0.75 lies between the two.
  EXPECT_LT(edgeShare(big.surface), 0.75 * edgeShare(small.surface));
}

// The window's path: unchanged frames are not drawn again, and a frame that redraws only what
// changed looks exactly like the same frame drawn from scratch.
TEST_F(SdlRendererTest, ChangedFramesOnlyAndAPartialRedrawDrawsWhatAFullDrawDraws) {
  AddSprite("green_tile", {0.0f, 0.0f, 0.0f}, -10);  // a still bottom layer
  engine::SpriteRenderer& mover = AddSprite("split", {-1.0f, 0.0f, 0.0f}, 4);
  AddSprite("red", {1.0f, 1.0f, 0.0f}, 2);  // still, between them
  GameObject& canvas = world.MakeCanvas("Canvas");
  AddImage(canvas, "Bar", {0.0f, -600.0f}, {400.0f, 80.0f}, "white");
  world.scene.Start();
  // The scene was started by hand because this test draws through RenderIfChanged, not Frame.
  started_ = true;

  auto frame = [&] { return renderer.RenderIfChanged(world.scene, world.camera, world.screen); };
  // Compares every third pixel in both directions to save time, and stops at the first difference
  // so that one fault does not flood the output.
  auto same = [&](SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; y += 3) {
      for (int x = 0; x < a->w; x += 3) {
        if (!(PixelAt(a, x, y) == PixelAt(b, x, y))) {
          ADD_FAILURE() << "differs at " << x << "," << y << ": " << PixelAt(a, x, y) << " vs "
                        << PixelAt(b, x, y);
          return false;
        }
      }
    }
    return true;
  };
  SoftwareTarget full{540, 960};
  // Has its own target and its own state, and draws everything each time, so it shows what a frame
  // should look like without any reuse.
  platform::SdlRenderer reference{full.renderer, source, fonts_};

  EXPECT_TRUE(frame());
  EXPECT_FALSE(frame()) << "nothing changed";
  // The mover moves in frame after frame: animating, drawn over the cache of what stays.
  for (int i = 1; i <= 3; ++i) {
    // Steps through x -0.75, -0.5 and -0.25, so the sprite overlaps its previous place each time
    // and the uncovered strip must be restored from what lies beneath.
    mover.transform().localPosition.x = -1.0f + 0.25f * static_cast<float>(i);
    EXPECT_TRUE(frame()) << "move " << i;
  }
  // Only the rectangles the mover left and reached were drawn again.
  EXPECT_GT(renderer.stats().redrawnPixels, 0);
  // A quarter of the frame is 129600 pixels; a small sprite moving a short way must stay well
  // under that.
  EXPECT_LT(renderer.stats().redrawnPixels, 540 * 960 / 4);
  reference.Draw(world.scene, world.camera, world.screen);
  EXPECT_TRUE(same(target.surface, full.surface));
  // A still layer changes once under the moving one: the cache follows.
  world.scene.Find("red")->transform().localPosition.y = -1.0f;
  // The mover changes in the same frame as the still sprite, so the layer below and the sprite
  // above have to be brought up to date together.
  mover.transform().localPosition.x = 0.5f;
  EXPECT_TRUE(frame());
  reference.Draw(world.scene, world.camera, world.screen);
  EXPECT_TRUE(same(target.surface, full.surface));
  EXPECT_FALSE(frame());
  // Nothing in the scene has changed, so without this call the next frame would be skipped as the
  // one before it was.
  renderer.Invalidate();
  EXPECT_TRUE(frame()) << "an uncovered window is drawn again";
}

}  // namespace
}  // namespace platform_test

namespace platform_test {
namespace {

// A fixed sequence of the changes a game makes (moves, turns, fades, objects shown and hidden,
// texts growing and shrinking, siblings reordered, orders swapped), each frame drawn through the
// window's partial redraws and compared, every pixel, with the same frame drawn from scratch.
TEST_F(SdlRendererTest, PartialRedrawsMatchFullDrawsThroughAMixOfChanges) {
  // At 100 px per unit this scale makes the backdrop 600 × 800 px. It covers the full width and
  // most of the height, so the sprites moving over it uncover a picture, not just black.
  AddSprite("green_tile", {0.0f, 0.0f, 0.0f}, -10).transform().localScale = {6.0f, 8.0f, 1.0f};
  std::vector<engine::SpriteRenderer*> sprites;
  const char* names[] = {"split", "red", "blue", "white", "split", "red"};
  for (int i = 0; i < 6; ++i) {
    // Neighbours are 0.6 units apart but one unit wide, so they overlap, and the orders run 0, 1,
    // 2 and repeat. A change to one sprite thus often means redrawing parts of others above and
    // below it.
    sprites.push_back(&AddSprite(
        names[i],
        {-1.5f + 0.6f * static_cast<float>(i), -1.0f + 0.4f * static_cast<float>(i % 3), 0.0f},
        i % 3));
  }
  GameObject& canvas = world.MakeCanvas("Canvas");
  engine::Image& panel = AddImage(canvas, "Panel", {0.0f, -500.0f}, {500.0f, 160.0f}, "white");
  panel.color = Color{0.2f, 0.3f, 0.8f, 0.9f};
  GameObject& masked = RenderScene::MakeRect(canvas, "Masked", {0.0f, 500.0f}, {300.0f, 120.0f});
  masked.AddComponent<engine::RectMask>();
  // Twice as tall as the mask around it, so it is clipped from the start and the redraw has to
  // respect the mask.
  engine::Image& inside = AddImage(masked, "Inside", {60.0f, 0.0f}, {240.0f, 240.0f}, "split");
  engine::Image& badge = AddImage(canvas, "Badge", {-150.0f, -480.0f}, {90.0f, 90.0f}, "red");
  GameObject& label = RenderScene::MakeRect(canvas, "Label", {0.0f, -300.0f}, {200.0f, 80.0f});
  auto& text = label.AddComponent<engine::Text>();
  text.SetText("12");
  text.fontSize = 48;
  text.color = Color::White();
  world.scene.Start();
  started_ = true;

  SoftwareTarget full{540, 960};
  platform::SdlRenderer reference{full.renderer, source, fonts_};
  // The seed is fixed and the standard defines this generator's output, so every run makes the
  // same changes and a failing step can be repeated.
  std::mt19937 random(7);
  // Returns 0 to n - 1. The remainder is used because the results of the standard distributions
  // may differ between libraries; n must be positive.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int partial = 0;
  for (int step = 0; step < 60; ++step) {
    // The sprite is picked before the kind of change, even for changes that do not use it. Adding
    // or removing a pick alters every step after it.
    engine::SpriteRenderer& s = *sprites[static_cast<size_t>(pick(6))];
    engine::Transform& t = s.transform();
    switch (pick(9)) {
      case 0:
        // Moves by -0.2 to 0.2 units, up to 20 px. A pick of 4 gives no movement at all, one of
        // the ways a step may leave the frame unchanged.
        t.localPosition.x += 0.05f * static_cast<float>(pick(9) - 4);
        break;
      case 1:
        t.localRotation = static_cast<float>(pick(8)) * 11.25f;
        break;
      case 2:
        // Smaller only: a moving picture is enlarged by the renderer as it is drawn, a still
        // one from a smooth copy, so an enlarged mover is not drawn the same as from scratch.
        t.localScale = {1.0f - 0.1f * static_cast<float>(pick(4)),
                        1.0f - 0.1f * static_cast<float>(pick(4)), 1.0f};
        break;
      case 3:
        // Runs from 0 to 1 in quarters, so sprites also become fully invisible and come back.
        s.color.a = 0.25f * static_cast<float>(pick(5));
        break;
      case 4:
        s.gameObject().SetActive(!s.gameObject().activeSelf());
        break;
      case 5:
        // Switches between short and long strings, so that the area of the old text has to be
        // cleared when the new one is narrower.
        text.SetText(pick(2) ? "12.35k" : std::to_string(pick(1000)) + " coins and more");
        break;
      case 6:
        // Shifts the picture by up to 100 units sideways and 50 up or down under its mask.
        inside.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {static_cast<float>(pick(200) - 100), static_cast<float>(pick(100) - 50)});
        break;
      case 7:
        (pick(2) ? panel : badge).gameObject().SetAsLastSibling();
        // Turned along with the reordering, so the area to redraw and the order on the canvas
        // change in one frame.
        badge.transform().localRotation = static_cast<float>(pick(4)) * 15.0f;
        break;
      default:
        s.sortingOrder = pick(3);
        break;
    }
    // The scene is updated after the change and before drawing, as in a running game, so anything
    // the components settle there is in the frame that both renderers draw.
    world.scene.Update();
    world.scene.LateUpdate();
    if (!renderer.RenderIfChanged(world.scene, world.camera, world.screen)) {
      continue;
    }
    // Adds 1 when fewer pixels were redrawn than the whole frame has.
    partial += renderer.stats().redrawnPixels < 540 * 960;
    reference.Draw(world.scene, world.camera, world.screen);
    for (int y = 0; y < 960; ++y) {
      for (int x = 0; x < 540; ++x) {
        if (!(PixelAt(target.surface, x, y) == PixelAt(full.surface, x, y))) {
          // FAIL leaves the test at once, so the first wrong pixel is reported with the step that
          // caused it.
          FAIL() << "step " << step << ": differs at " << x << "," << y << ": "
                 << PixelAt(target.surface, x, y) << " vs " << PixelAt(full.surface, x, y);
        }
      }
    }
  }
  // A renderer that redrew the whole frame every time would pass all the comparisons, so this
  // makes sure that partial redraws were really tested.
  EXPECT_GT(partial, 20) << "most changes redraw only part of the frame";
}

}  // namespace
}  // namespace platform_test
