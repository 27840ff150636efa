/*
 * Checks two ways of telling whether a frame has changed. One hashes a draw list together with the
 * view, screen size and clear colour, and must differ exactly when a tested change is visible. The
 * other is fed one frame's items after another and reports how many, counted from the lowest
 * sorting order, can be treated as still, with a digest of them. The second keeps state between
 * calls, so the order of its frames matters.
 */
#include "engine/render/FrameDigest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using ui_test::UiScene;

// Holds one sprite, one filled image and one text, with pointers for the cases to change them. The
// pointers refer to components owned by the scene, so they are valid only as long as this struct.
struct DigestScene {
  UiScene ui;
  SpriteRenderer* sprite = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  // Has the same size as the first sprite, so swapping it in changes which sprite is drawn but not
  // its dimensions.
  std::shared_ptr<const Sprite> other = Sprite::Make("other", 100, 100);

  DigestScene() {
    GameObject& o = ui.scene.CreateObject("Element");
    sprite = &o.AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Make("element", 100, 100);
    Canvas& canvas = ui.MakeCanvas("Canvas");
    image = &UiScene::MakeRect(canvas.gameObject(), "Bar", {0, 0}, {100, 20})
                 .gameObject()
                 .AddComponent<Image>();
    image->type = ImageType::Filled;
    text = &UiScene::MakeRect(canvas.gameObject(), "Label", {0, 100}, {100, 40})
                .gameObject()
                .AddComponent<Text>();
    text->SetText("12");
  }

  // The list is rebuilt on each call to pick up the scene's current state. The other arguments are
  // constant, so two results can differ only through the scene.
  uint64_t Digest() {
    DrawList list = BuildDrawList(ui.scene);
    return FrameDigest::OfFrame(list, {0, 0, 10, 10}, 540, 960, Color::Hex(0x102030));
  }
};

TEST(FrameDigest, EveryVisibleChangeChangesTheDigestAndNothingElseDoes) {
  struct Case {
    const char* what;
    std::function<void(DigestScene&)> change;
    bool visible;
  };
  const std::vector<Case> cases = {
      {"nothing", [](DigestScene&) {}, false},
      {"a move", [](DigestScene& s) { s.sprite->transform().localPosition.x += 0.01f; }, true},
      {"a scale", [](DigestScene& s) { s.sprite->transform().localScale.y = 1.1f; }, true},
      {"a turn", [](DigestScene& s) { s.sprite->transform().localRotation = 3.0f; }, true},
      {"another sprite", [](DigestScene& s) { s.sprite->sprite = s.other; }, true},
      {"a tint", [](DigestScene& s) { s.sprite->color.a = 0.5f; }, true},
      {"a sorting order", [](DigestScene& s) { s.sprite->sortingOrder = 3; }, true},
      {"a hidden object", [](DigestScene& s) { s.sprite->gameObject().SetActive(false); }, true},
      {"a fill", [](DigestScene& s) { s.image->SetFillAmount(0.5f); }, true},
      {"a text", [](DigestScene& s) { s.text->SetText("13"); }, true},
      {"a font size", [](DigestScene& s) { s.text->fontSize += 2; }, true},
      {"the same text again", [](DigestScene& s) { s.text->SetText("12"); }, false},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh scene, so one change cannot hide or add to another.
    DigestScene s;
    const uint64_t before = s.Digest();
    c.change(s);
    // Comparing the two booleans tests both directions: a visible change must alter the digest,
    // and an invisible one must not.
    EXPECT_EQ(s.Digest() != before, c.visible) << c.what;
  }
}

TEST(FrameDigest, ViewScreenAndClearColourCount) {
  DigestScene s;
  const DrawList list = BuildDrawList(s.ui.scene);
  const uint64_t base = FrameDigest::OfFrame(list, {0, 0, 10, 10}, 540, 960, Color::Hex(0x000000));
  // Equal inputs must give an equal digest, or the inequalities below would prove nothing.
  EXPECT_EQ(FrameDigest::OfFrame(list, {0, 0, 10, 10}, 540, 960, Color::Hex(0x000000)), base);
  EXPECT_NE(FrameDigest::OfFrame(list, {0, 1, 10, 10}, 540, 960, Color::Hex(0x000000)), base);
  // Swapping width and height keeps the pixel count, so the two must be hashed as separate,
  // ordered values.
  EXPECT_NE(FrameDigest::OfFrame(list, {0, 0, 10, 10}, 960, 540, Color::Hex(0x000000)), base);
  EXPECT_NE(FrameDigest::OfFrame(list, {0, 0, 10, 10}, 540, 960, Color::White()), base);
}

// World items of three layers: 0 (ground), 4 (elements), 10 (pop-ups).
std::vector<DrawItem> Layers(float ground, float element, float popUp) {
  std::vector<DrawItem> items;
  for (auto [order, x] : {std::pair{0, ground}, {0, ground + 1}, {4, element}, {10, popUp}}) {
    DrawItem& item = items.emplace_back();
    item.sortingOrder = order;
    item.position.x = x;
  }
  return items;
}

TEST(StillLayers, AnimatingLayersAreLeftOutAndSingleChangesAreCachedAgain) {
  StillLayers layers;
  struct Frame {
    const char* what;
    std::vector<DrawItem> items;
    size_t still;
  };
  // A layer counts as animating once it changes in two successive frames. The pop-up's step from 0
  // to 1 keeps the count at 4, and its next step to 2 drops it to 3. The element likewise goes
  // from 0 to 1 and then 2, which leaves 2. A frame without change brings the layers back.
  const std::vector<Frame> frames = {
      {"first frame: all still", Layers(0, 0, 0), 4},
      {"unchanged", Layers(0, 0, 0), 4},
      {"pop-up moves once", Layers(0, 0, 1), 4},
      {"pop-up moves again: animating", Layers(0, 0, 2), 3},
      {"element starts moving too", Layers(0, 1, 3), 3},
      {"element keeps moving", Layers(0, 2, 4), 2},
      {"ground steps once under moving layers: cached again", Layers(5, 3, 5), 2},
      {"everything rests again", Layers(5, 3, 5), 4},
  };
  uint64_t lastDigest = 0;
  for (const Frame& f : frames) {
    const StillLayers::Result r = layers.Update(f.items);
    EXPECT_EQ(r.items, f.still) << f.what;
    lastDigest = r.digest;
  }
  // Feeding the resting frame once more must repeat its digest, so a caller can tell that nothing
  // needs redrawing.
  EXPECT_EQ(layers.Update(Layers(5, 3, 5)).digest, lastDigest);
}

}  // namespace
}  // namespace engine
