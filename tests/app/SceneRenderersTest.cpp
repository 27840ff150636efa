// Every picture the game scene builds draws something: no sprite renderer without a sprite, no
// image that is neither seen (a sprite or a colour with some alpha) nor there to catch taps. A
// component that draws nothing hides an effect or a mark the player was meant to see.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessSessionFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/economy/ResourceManager.h"
#include "game/field/FXManager.h"
#include "game/field/Pool.h"
#include "game/field/TileAvailableIndicator.h"

namespace {

using app_test::HeadlessSession;

std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* p = object.parent(); p != nullptr; p = p->parent()) {
    path = p->name() + "/" + path;
  }
  return path;
}

// A busy field, and a full one with a cell for sale on it (its pay cell, in the second
// edition), as the e2e stores busy_6x6.json and pay_cell.json hold them.
const char* const kStores[] = {
    R"({"field_rows": "6,6,6,6,6,6,", "field_types": "0,1,0,1,0,1,1,0,1,0,1,0,0,1,0,1,0,1,1,0,1,0,1,0,0,1,0,1,0,1,1,0,1,0,1,0,", "elements": "0,0,0,0,0,1,0,0,0,0,2,0,0,6,0,3,0,1,0,0,4,0,0,3,0,5,0,1,6,0,0,1,1,5,0,1,1,0,8,0,2,1,1,2,0,3,1,0,5,0,4,1,1,8,0,5,1,0,2,0,0,2,0,1,0,1,2,1,4,0,2,2,0,7,0,3,2,1,1,0,4,2,0,4,0,5,2,1,7,0,0,3,1,6,0,1,3,0,0,0,2,3,1,3,0,3,3,0,6,0,4,3,1,0,0,5,3,0,3,0,0,4,0,2,0,1,4,1,5,0,2,4,0,8,0,3,4,1,2,0,4,4,0,5,0,5,4,1,8,0,0,5,1,7,0,1,5,0,1,0,2,5,1,4,0,3,5,0,7,0,4,5,1,1,0,5,5,0,4,0,", "Inanimate": "201800", "Life": "99660000", "coins": "1234", "max_unlocked": "[8,8]", "multiplier": 2, "experience": "{\"level\":12,\"experience\":3.0}", "tutorial_complete": 1, "GDRP": 1})",
    R"({"field_rows": "4,3,3,", "field_types": "0,1,0,3,1,0,1,0,1,0,", "elements": "0,0,0,1,0,1,0,0,2,0,2,0,0,3,0,0,1,1,1,0,1,1,1,2,0,2,1,1,3,0,0,2,0,4,0,1,2,0,5,0,2,2,0,6,0,", "Inanimate": "1000", "Life": "1000", "tutorial_complete": 1, "buy_tile_cell_visible": 1, "GDRP": 1})",
};

// What the scene draws nothing with, among the objects that are on: a renderer or image that is
// meant to be seen (some alpha) but has no picture, or an image neither seen nor catching taps.
std::vector<std::string> DrawingNothing(engine::Scene& scene) {
  std::vector<std::string> blank;
  for (const engine::SpriteRenderer* r : scene.FindObjectsOfType<engine::SpriteRenderer>()) {
    if (r->enabled() && r->sprite == nullptr && r->color.a > 0.0f) {
      blank.push_back("SpriteRenderer " + PathOf(r->gameObject()));
    }
  }
  for (const engine::Image* image : scene.FindObjectsOfType<engine::Image>()) {
    const bool seen = image->sprite != nullptr || image->color.a > 0.0f;
    if (image->enabled() && !seen && !image->raycastTarget) {
      blank.push_back("Image " + PathOf(image->gameObject()));
    }
  }
  return blank;
}

class SceneRenderersTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneRenderersTest, EveryRendererAndImageOfTheGameSceneDrawsSomething) {
  for (const char* store : kStores) {
    HeadlessSession game(1, GetParam(), store);
    ASSERT_TRUE(game.opened) << game.error.line;
    game.Frames(3);
    engine::Scene& scene = *game.session.app().scenes().active();
    // The effects as they play: a merge's burst and a bought cell rising.
    auto* fx = scene.FindObjectOfType<game::FXManager>();
    ASSERT_NE(fx, nullptr);
    fx->ShowMergeFX({0, 0, 0});
    fx->ShowTileAppearFX({1, 0, 0});
    game.Frames(6);
    std::string list;
    for (const std::string& b : DrawingNothing(scene)) {
      list += "\n  " + b;
    }
    EXPECT_TRUE(list.empty()) << "drawing nothing:" << list;
    // And what they show is a picture of their own.
    const auto* burst = fx->mergeFXPool->objects.back()->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(burst->sprite, nullptr);
    EXPECT_EQ(burst->sprite->name, "fx_merge_burst");
    const auto* rising = fx->tileAppearFX->gameObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(rising->enabled());
    ASSERT_NE(rising->sprite, nullptr);
    EXPECT_EQ(rising->sprite->name, "fx_tile_appear");
  }
}

// The nudge to buy a cell is something to see: a mark on the chest button (whose tap on a full
// field offers the cell), shown while the field is full and the cell affordable, and pulsed by
// the indicator's trigger.
TEST_P(SceneRenderersTest, TheChestButtonCarriesAMarkWhileACellCanBeBought) {
  // A full 3 x 3 field with 1000 crystals of each kind (the e2e store full_field.json).
  HeadlessSession game(
      1, GetParam(),
      R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,", "elements": "0,0,0,1,0,1,0,0,2,0,2,0,0,3,0,0,1,1,1,0,1,1,1,2,0,2,1,1,3,0,0,2,0,4,0,1,2,0,5,0,2,2,0,6,0,", "Inanimate": "1000", "Life": "1000", "tutorial_complete": 1, "GDRP": 1})");
  ASSERT_TRUE(game.opened) << game.error.line;
  game.Frames(3);
  engine::Scene& scene = *game.session.app().scenes().active();
  auto* indicator = scene.FindObjectOfType<game::TileAvailableIndicator>();
  ASSERT_NE(indicator, nullptr);
  ASSERT_NE(indicator->mark, nullptr);
  EXPECT_TRUE(indicator->mark->activeInHierarchy());
  const auto* image = indicator->mark->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite->name, "badge_cell");
  // On the chest button.
  const engine::GameObject* chest = scene.Find("ChestButton");
  bool under = false;
  for (const engine::GameObject* o = indicator->mark; o != nullptr; o = o->parent()) {
    under = under || o == chest;
  }
  EXPECT_TRUE(under);
  // It pulses: the trigger swells it now and then.
  EXPECT_EQ(indicator->gameObject().GetComponent<engine::Animator>()->lastTrigger(), "Anim");

  // Without the crystals for it, the mark goes.
  auto& resources = scene.container().Get<game::ResourceManager>();
  resources.SetResourceValue(game::ElementType::Inanimate, 0.0);
  resources.SetResourceValue(game::ElementType::Life, 0.0);
  game.Frames(2);
  EXPECT_FALSE(indicator->mark->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(BothEditions, SceneRenderersTest,
                         ::testing::Values("lumenta", "brimvale"));

}  // namespace
