/*
 * Checks a level label and a progress bar against the experience that drives them. A fixture
 * builds both widgets for one edition, adds them to a scene and runs a frame, after which the
 * tests change the experience and read the label text and the fill. The label follows within the
 * same call, whereas a fill that grows needs frames, so the tests advance time before they read
 * its settled value.
 */
#include "game/ui/LevelIndicator.h"

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/ui/Image.h"
#include "game/economy/ExperienceManager.h"

using namespace game;

namespace {

using ui_test::HudFixture;

struct LevelFixture {
  explicit LevelFixture(SKINS skin) : f(skin) {
    auto o = HudFixture::UiObject("LevelIndicator");
    label = &HudFixture::LabelOn(*o);
    auto bar = HudFixture::UiObject("LevelProgressBar");
    image = &bar->AddComponent<engine::Image>();
    image->type = engine::ImageType::Filled;
    image->SetFillAmount(0.0f);
    auto& indicator = o->AddComponent<LevelIndicator>();
    indicator.levelLabel = label;
    indicator.progressBar = image;
    o->AddChild(std::move(bar));
    f.Add<LevelIndicator>(std::move(o));
    experience = &f.scene->container().Get<ExperienceManager>();
    f.Frame();
  }

  HudFixture f;
  engine::Text* label = nullptr;
  engine::Image* image = nullptr;
  ExperienceManager* experience = nullptr;
};

TEST(LevelIndicatorTest, TheBarGlidesUpToTheProgressScaledByTheEdition) {
  struct Case {
    SKINS skin;
    float share;  // of the bar that a full level fills
  };
  for (const Case c : {Case{SKINS::LUMENTA, 0.66f}, Case{SKINS::BRIMVALE, 1.0f}}) {
    LevelFixture l(c.skin);
    EXPECT_EQ(l.label->text(), "1");
    l.experience->SetExperience(3, 16.0f);  // level 3 needs 32: half way
    EXPECT_EQ(l.label->text(), "3");
    EXPECT_FLOAT_EQ(l.image->fillAmount(), 0.0f);  // it glides, over 0.2 seconds
    l.f.Run(0.1f);
    EXPECT_GT(l.image->fillAmount(), 0.0f);
    EXPECT_LT(l.image->fillAmount(), 0.5f * c.share);
    l.f.Run(0.15f);
    // 0.1 + 0.15 seconds is past the 0.2 second glide, so the fill has settled: 16 of 32 gives
    // 0.33 at a share of 0.66 and 0.5 at a full share.
    EXPECT_FLOAT_EQ(l.image->fillAmount(), 0.5f * c.share) << static_cast<int>(c.skin);
  }
}

TEST(LevelIndicatorTest, ALevelUpDropsTheBarAtOnceEvenWhileItIsStillGliding) {
  LevelFixture l(SKINS::LUMENTA);
  l.experience->SetExperience(1, 8.0f);  // 0.8 of level 1
  l.f.Run(0.1f);                         // still gliding towards 0.528
  // Level 1 takes 10 points (8 of them are 0.8), so 8 + 4 = 12 leaves 2 for level 2.
  l.experience->AddExperience(4);        // level 2 with 2 of 20: 0.1
  EXPECT_EQ(l.label->text(), "2");
  EXPECT_FLOAT_EQ(l.image->fillAmount(), 0.1f * 0.66f);
  // Time for the old glide to have finished: had it survived the level up, the bar would now stand
  // at 0.528.
  l.f.Run(0.3f);
  EXPECT_FLOAT_EQ(l.image->fillAmount(), 0.1f * 0.66f);
}

TEST(LevelIndicatorTest, LoadingCompletedRefreshesIt) {
  LevelFixture l(SKINS::BRIMVALE);
  l.experience->SetExperience(7, 0.0f);
  // SetExperience has already written "7", so without this the last check would pass even if the
  // event did nothing.
  l.label->SetText("stale");
  l.f.bus->TriggerEvent(GameEvent::LOADNIG_COMPLETED);
  EXPECT_EQ(l.label->text(), "7");
}

}  // namespace
