/*
 * Builds small scenes and checks the flat list of draw items that BuildDrawList makes from them:
 * world items first, then UI items, each in drawing order. Names turns the items into strings, so
 * a wrong order shows up as a readable difference, while single fields such as bounds, colour and
 * clip are checked on chosen items. The last test goes one step further and runs DropCoveredItems
 * on a built list, which shortens that list in place.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using ui_test::UiScene;

// Names of the items in drawing order: a sprite's sprite name, a tile's "layer@x,y", a UI
// item's object name.
std::vector<std::string> Names(std::span<const DrawItem> items) {
  std::vector<std::string> names;
  for (const DrawItem& item : items) {
    if (item.kind == DrawKind::Tile) {
      names.push_back(item.source->gameObject().name() + "@" + std::to_string(item.cell.x) + "," +
                      std::to_string(item.cell.y));
    } else if (item.kind == DrawKind::Sprite) {
      // The sprite pointer is read without a check, so a Sprite item must carry one; a renderer
      // whose sprite is null must stay out of the list.
      names.push_back(item.sprite->name);
    } else {
      names.push_back(item.source->gameObject().name());
    }
  }
  return names;
}

// Gives the object and its sprite the same name, so that Names, which reads the sprite's, shows
// the name the test chose. The returned reference lets a test change the renderer later.
SpriteRenderer& AddSprite(UiScene& ui, const std::string& name, int order,
                          GameObject* parent = nullptr) {
  GameObject& o = ui.scene.CreateObject(name, parent);
  SpriteRenderer& sr = o.AddComponent<SpriteRenderer>();
  sr.sprite = Sprite::Make(name, 100, 100);
  sr.sortingOrder = order;
  return sr;
}

TEST(DrawList, WorldDrawsBySortingOrderThenHierarchyOrder) {
  UiScene ui;
  SpriteRenderer& dragged = AddSprite(ui, "dragged", 5);
  GameObject& field = ui.scene.CreateObject("Field");
  AddSprite(ui, "elementA", 4, &field);
  AddSprite(ui, "elementB", 4, &field);
  GameObject& grid = ui.scene.CreateObject("Grid");
  grid.AddComponent<Grid>();
  Tilemap& ground = grid.CreateChild("Ground").AddComponent<Tilemap>();
  auto tile = std::make_shared<Tile>();
  tile->sprite = Sprite::Make("ground", 128, 128);
  // The cells are set out of drawing order on purpose. The list must still give the upper row
  // first and go left to right within it: 0,0 then 1,0 then 0,-1.
  ground.SetTile({1, 0, 0}, tile);
  ground.SetTile({0, 0, 0}, tile);
  ground.SetTile({0, -1, 0}, tile);
  SpriteRenderer& background = AddSprite(ui, "background", -10);
  SpriteRenderer& hidden = AddSprite(ui, "hidden", 0);
  SpriteRenderer& disabled = AddSprite(ui, "disabled", 0);
  AddSprite(ui, "noSprite", 0).sprite = nullptr;
  ui.scene.Start();
  // Three renderers must leave no item, each for its own reason: an inactive object, a disabled
  // component and a missing sprite.
  hidden.gameObject().SetActive(false);
  disabled.SetEnabled(false);

  const DrawList list = BuildDrawList(ui.scene);
  EXPECT_EQ(Names(list.world()),
            (std::vector<std::string>{"background", "Ground@0,0", "Ground@1,0", "Ground@0,-1",
                                      "elementA", "elementB", "dragged"}));
  EXPECT_TRUE(list.ui().empty());

  // Changing an order re-sorts on the next frame.
  dragged.sortingOrder = 4;
  // Now dragged, elementA, elementB and background all have order 4, so the hierarchy alone
  // decides: dragged was created first and background last.
  background.sortingOrder = 4;
  DrawList reused;
  BuildDrawList(ui.scene, reused);
  // The second build into the same list must replace what the first one left; if it appended, each
  // name would appear twice.
  BuildDrawList(ui.scene, reused);
  EXPECT_EQ(Names(reused.world()),
            (std::vector<std::string>{"Ground@0,0", "Ground@1,0", "Ground@0,-1", "dragged",
                                      "elementA", "elementB", "background"}));
}

TEST(DrawList, TilesCarryTheirCellPositionColourAndAnimationFrame) {
  UiScene ui;
  GameObject& grid = ui.scene.CreateObject("Grid");
  grid.AddComponent<Grid>().cellSize = {2, 2, 0};
  Tilemap& water = grid.CreateChild("Water").AddComponent<Tilemap>();
  water.color = {1, 1, 1, 0.5f};
  auto tile = std::make_shared<Tile>();
  tile->color = {0.5f, 1, 1, 1};
  tile->frames = {Sprite::Make("wave0", 10, 10), Sprite::Make("wave1", 10, 10)};
  tile->framesPerSecond = 2;
  // Cell (1, -1) with cells of 2 units has its centre at ((1 + 0.5) × 2, (-1 + 0.5) × 2) = (3,
  // -1), the position expected below.
  water.SetTile({1, -1, 0}, tile);
  ui.scene.Start();

  // At 2 frames a second, 0.25 s is half a frame, so wave0 still shows. The later step brings the
  // time to 0.75 s, one and a half frames, which picks wave1.
  ui.app.Step(0.25f);
  DrawList list = BuildDrawList(ui.scene);
  ASSERT_EQ(list.world().size(), 1u);
  const DrawItem& item = list.world()[0];
  EXPECT_EQ(item.sprite->name, "wave0");
  EXPECT_FLOAT_EQ(item.position.x, 3.0f);
  EXPECT_FLOAT_EQ(item.position.y, -1.0f);
  // The tile's colour times the tilemap's, channel by channel: red 0.5 × 1 and alpha 1 × 0.5.
  EXPECT_EQ(item.color, (Color{0.5f, 1, 1, 0.5f}));

  ui.app.Step(0.5f);
  BuildDrawList(ui.scene, list);
  EXPECT_EQ(list.world()[0].sprite->name, "wave1");
}

TEST(DrawList, UiDrawsAfterTheWorldCanvasBySortOrderEachInHierarchyOrder) {
  UiScene ui;
  // Dialog is created before Hud but has the higher sort order, so it must come after it. Tutorial
  // ties with Dialog at 10 and follows it by hierarchy order.
  Canvas& dialog = ui.MakeCanvas("Dialog", 10);
  Canvas& hud = ui.MakeCanvas("Hud", 0);
  Canvas& tutorial = ui.MakeCanvas("Tutorial", 10);
  Canvas& closed = ui.MakeCanvas("Closed", 50);
  // An order of 100 is above that of all the canvases, yet the sprite must stay in the world part,
  // which is drawn before any UI.
  AddSprite(ui, "element", 100);
  auto image = [](GameObject& parent, const char* name) -> GameObject& {
    GameObject& o = UiScene::MakeRect(parent, name, {}, {100, 100}).gameObject();
    o.AddComponent<Image>();
    return o;
  };
  GameObject& window = image(dialog.gameObject(), "Window");
  image(window, "Icon");
  GameObject& label = UiScene::MakeRect(window, "Label", {}, {100, 40}).gameObject();
  label.AddComponent<Text>().SetText("Level 2");
  // A Text without a string has nothing to draw, so this name must be absent from the expected
  // list.
  UiScene::MakeRect(window, "EmptyLabel", {}, {100, 40}).gameObject().AddComponent<Text>();
  image(dialog.gameObject(), "CloseButton");
  image(hud.gameObject(), "ChestButton");
  image(tutorial.gameObject(), "Hand");
  image(closed.gameObject(), "Hidden");
  ui.scene.Start();
  closed.SetEnabled(false);

  const DrawList list = BuildDrawList(ui.scene);
  EXPECT_EQ(Names(list.world()), (std::vector<std::string>{"element"}));
  EXPECT_EQ(Names(list.ui()), (std::vector<std::string>{"ChestButton", "Window", "Icon", "Label",
                                                        "CloseButton", "Hand"}));
  // UI geometry is in pixels: 100 canvas units are 50 pixels on this screen.
  EXPECT_EQ(list.ui()[0].bounds, (Rect{245, 455, 50, 50}));
  EXPECT_FLOAT_EQ(list.ui()[3].pixelScale, 0.5f);
  // Index 1 is Window, an image that has no order of its own: the 10 is its canvas's.
  EXPECT_EQ(list.ui()[1].sortingOrder, 10);
}

TEST(DrawList, ItemsUnderARectMaskAreClippedToIt) {
  UiScene ui;
  Canvas& shop = ui.MakeCanvas("Shop");
  RectTransform& viewport = UiScene::MakeRect(shop.gameObject(), "Viewport", {}, {400, 200});
  viewport.gameObject().AddComponent<RectMask>();
  viewport.gameObject().AddComponent<Image>();
  // 150 units are 75 pixels, so the row, 50 pixels high, begins where the mask, 100 pixels high,
  // ends. It has no visible part, but it stays in the list and is only marked as clipped.
  RectTransform& row = UiScene::MakeRect(viewport.gameObject(), "Row", {0, 150}, {400, 100});
  row.gameObject().AddComponent<Image>();
  ui.scene.Start();

  const DrawList list = BuildDrawList(ui.scene);
  ASSERT_EQ(list.ui().size(), 2u);
  EXPECT_FALSE(list.ui()[0].clipped);  // the mask's own image is not clipped by itself
  EXPECT_TRUE(list.ui()[1].clipped);
  // The clip is the mask's whole rectangle, not its overlap with the row: 400 × 200 units are 200
  // × 100 pixels around (270, 480).
  EXPECT_EQ(list.ui()[1].clip, (Rect{170, 430, 200, 100}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// What an opaque plain image over the whole screen hides is dropped; anything that lets the game
// show through keeps it.
TEST(DrawList, AnOpaquePlainImageOverTheWholeScreenDropsWhatItHides) {
  struct Case {
    const char* name;
    Vector2 size;  // canvas units (the screen is 1080 × 1920 of them)
    float alpha;
    bool sprite;
    bool masked;
    float fill;  // < 1: a horizontal fill
    bool drops;
  };
  // The first row is the one that drops items; each other row changes a single property of it, so
  // a failure points at the condition that was missed. A width of 1000 units leaves 40 of the 1080
  // open on either side.
  const Case cases[] = {
      {"opaque, whole screen", {1200, 2000}, 1.0f, false, false, 1.0f, true},
      {"see-through", {1200, 2000}, 0.92f, false, false, 1.0f, false},
      {"a picture (it may have holes)", {1200, 2000}, 1.0f, true, false, 1.0f, false},
      {"not the whole screen", {1000, 2000}, 1.0f, false, false, 1.0f, false},
      {"under a mask", {1200, 2000}, 1.0f, false, true, 1.0f, false},
      {"filled part way", {1200, 2000}, 1.0f, false, false, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    AddSprite(ui, "element", 0);
    GameObject& grid = ui.scene.CreateObject("Grid");
    grid.AddComponent<Grid>();
    Tilemap& water = grid.CreateChild("Water").AddComponent<Tilemap>();
    auto tile = std::make_shared<Tile>();
    tile->frames = {Sprite::Make("wave0", 10, 10), Sprite::Make("wave1", 10, 10)};
    tile->framesPerSecond = 5;
    water.SetTile({0, 0, 0}, tile);
    Canvas& hud = ui.MakeCanvas("Hud", 0);
    UiScene::MakeRect(hud.gameObject(), "ChestButton", {}, {100, 100})
        .gameObject()
        .AddComponent<Image>();
    Canvas& advert = ui.MakeCanvas("Advert", 100);
    GameObject* parent = &advert.gameObject();
    if (c.masked) {
      // The mask is larger than the screen and so cuts nothing off, yet being under a mask at all
      // must keep the items.
      RectTransform& mask = UiScene::MakeRect(advert.gameObject(), "Mask", {}, {1200, 2000});
      mask.gameObject().AddComponent<RectMask>();
      parent = &mask.gameObject();
    }
    Image& backdrop =
        UiScene::MakeRect(*parent, "Backdrop", {}, c.size).gameObject().AddComponent<Image>();
    backdrop.color = Color{0.1f, 0.1f, 0.2f, c.alpha};
    if (c.sprite) {
      backdrop.sprite = Sprite::Make("panel", 100, 100);
    }
    if (c.fill < 1.0f) {
      backdrop.type = ImageType::Filled;
      backdrop.fillMethod = FillMethod::Horizontal;
      backdrop.SetFillAmount(c.fill);
    }
    // Comes after the backdrop in the hierarchy and is drawn over it, so it must survive the drop.
    UiScene::MakeRect(advert.gameObject(), "Card", {}, {800, 1200})
        .gameObject()
        .AddComponent<Image>();
    ui.scene.Start();

    DrawList list;
    BuildDrawList(ui.scene, list);
    const size_t all = list.items.size();
    // Guards the checks below: the animated tile must have set a rate, or finding zero after the
    // drop would prove nothing.
    ASSERT_GT(list.tileFramesPerSecond, 0.0f);
    // The size is in pixels, half the 1080 × 1920 canvas units that the cases use.
    DropCoveredItems(list, 540, 960);
    if (c.drops) {
      EXPECT_TRUE(list.world().empty());
      EXPECT_EQ(Names(list.ui()), (std::vector<std::string>{"Backdrop", "Card"}));
      EXPECT_EQ(list.tileFramesPerSecond, 0.0f) << "hidden water wakes nobody";
    } else {
      EXPECT_EQ(list.items.size(), all);
      EXPECT_GT(list.tileFramesPerSecond, 0.0f);
    }
  }
}

}  // namespace
}  // namespace engine
