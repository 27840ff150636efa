#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../game/economy/EventLog.h"
#include "HeadlessSessionFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/MessageBoxCrystalShop.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStates.h"
#include "game/ui/ChestButton.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxGDRP.h"
#include "game/ui/MessageBoxLevelUp.h"
#include "game/ui/MessageBoxNewElement.h"
#include "game/ui/MessageBoxOptions.h"
#include "game/ui/MessageBoxRateMe.h"

using namespace game;
using namespace app;

namespace {

using economy_test::EventLog;

// A stored 3 x 3 field with the given elements ("x,y,type,index,box," each).
std::string StoredField(const std::string& elements, int tutorialComplete = 0) {
  return R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,", "elements": ")" +
         elements + R"(", "tutorial_complete": )" + std::to_string(tutorialComplete) + "}";
}

// The full game scene as the front ends build it, with the tutorial, on a store given as JSON.
class TutorialSceneTest : public ::testing::Test {
 protected:
  void Open(const std::string& storeJson = "") {
    s = std::make_unique<app_test::HeadlessSession>(1, "lumenta", storeJson);
    ASSERT_TRUE(s->opened) << s->error.line;
    scene = s->session.app().scenes().active();
    engine::Container& c = scene->container();
    tutorial = &c.Get<TutorialManager>();
    bus = &c.Get<EventManager>();
    events = std::make_unique<EventLog>(
        *bus, std::initializer_list<GameEvent>{GameEvent::SAVE_FIELD, GameEvent::TUTORIAL_COMPLETED,
                                               GameEvent::ELEMENT_CREATED});
    s->Frames(1);
    field = &c.Get<FieldData>();
    game = &c.Get<GameManager>();
    config = &c.Get<GameConfig>();
    drawer = &c.Get<FieldDrawer>();
  }

  engine::KeyValueStore& store() { return s->session.app().store(); }
  std::string State() { return tutorial->CurrentStateName(); }
  Element* At(int x, int y) { return field->rows[y][x]->element; }
  engine::Vector2 ScreenOfCell(int x, int y) {
    auto* camera = engine::Camera::Main(*scene);
    return camera->WorldToScreenPoint(drawer->CellWorldPosition({x, y, 0}));
  }
  engine::Vector2 Pointer() { return tutorial->pointerScreen(); }
  engine::Vector2 ChestTarget() {
    const engine::Vector3 p = tutorial->chestButtonPosition->position();
    return {p.x, p.y};
  }
  // Enters a state the way a bus event does, and lets the machine carry it out.
  template <class T>
  void Enter() {
    ASSERT_TRUE(tutorial->ChangeState<T>());
    s->Frames(1);
  }

  std::unique_ptr<app_test::HeadlessSession> s;
  engine::Scene* scene = nullptr;
  TutorialManager* tutorial = nullptr;
  EventManager* bus = nullptr;
  std::unique_ptr<EventLog> events;
  FieldData* field = nullptr;
  GameManager* game = nullptr;
  GameConfig* config = nullptr;
  FieldDrawer* drawer = nullptr;
};

void ExpectNear(engine::Vector2 a, engine::Vector2 b, float tolerance = 1.0f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST_F(TutorialSceneTest, AFreshInstallationTapsTheChestButtonInStepOne) {
  Open();
  EXPECT_EQ(State(), "TutorialStep01");
  EXPECT_TRUE(config->noChestFill);
  EXPECT_TRUE(tutorial->canvas->enabled());
  EXPECT_TRUE(tutorial->chestButton->interactable);
  ASSERT_TRUE(tutorial->tutorialLabel->gameObject().activeInHierarchy());
  EXPECT_EQ(tutorial->tutorialLabel->text(), "Tap the chest button to fill it!");
  ExpectNear(Pointer(), ChestTarget());

  // Time alone does not fill it; taps do, and a full button drops the chest.
  ASSERT_TRUE(s->Run(R"([{"wait": 5}, {"dump": "waited"}])")) << s->error.line;
  EXPECT_NE(s->Dumps().back().find(R"("ChestButton":"0%")"), std::string::npos);
  for (int i = 0; i < 8 && events->Count(GameEvent::ELEMENT_CREATED) == 0; ++i) {
    ASSERT_TRUE(s->Run(R"([{"tap": "ChestButton"}, {"frames": 1}])")) << s->error.line;
  }
  ASSERT_EQ(events->Count(GameEvent::ELEMENT_CREATED), 1);
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialStep02");
  EXPECT_FALSE(tutorial->chestButton->interactable);
  EXPECT_EQ(tutorial->tutorialLabel->text(), "Tap the chest to open it!");
  const Cell* chestCell = game->lastCreatedElement->startCell;
  ASSERT_TRUE(tutorial->pointerWorld().has_value());
  const engine::Vector3 world = drawer->CellWorldPosition(chestCell->position);
  EXPECT_FLOAT_EQ(tutorial->pointerWorld()->x, world.x);
  EXPECT_FLOAT_EQ(tutorial->pointerWorld()->y, world.y);
}

struct StartCase {
  const char* name;
  std::string store;
  const char* state;
  int storedComplete;  // "tutorial_complete" after loading
};

class TutorialStartTest : public TutorialSceneTest,
                          public ::testing::WithParamInterface<StartCase> {};

TEST_P(TutorialStartTest, OnlyAFreshFieldStartsTheFirstLessons) {
  Open(GetParam().store);
  s->Frames(30);
  EXPECT_EQ(State(), GetParam().state);
  EXPECT_EQ(store().GetInt("tutorial_complete", -1), GetParam().storedComplete);
  EXPECT_EQ(config->noChestFill, std::string(GetParam().state) == "TutorialStep01");
  EXPECT_EQ(tutorial->canvas->enabled(), std::string(GetParam().state) == "TutorialStep01");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, TutorialStartTest,
    ::testing::Values(
        StartCase{"nothing_stored", "", "TutorialStep01", 0},
        StartCase{"stored_field", StoredField("0,0,1,0,0,", 1), "TutorialIdleState", 1},
        // A store from before the key existed holds a field and no key: past the lessons.
        StartCase{"stored_field_without_the_key",
                  R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,",)"
                  R"( "elements": "0,0,1,0,0,"})",
                  "TutorialIdleState", 1},
        // The lessons were under way when the player left (a quit, Back to the menu, a kill):
        // they start again, on the stored field, and stay under way.
        StartCase{"stored_field_lessons_under_way", StoredField("0,0,1,0,0,", 0), "TutorialStep01",
                  0},
        StartCase{"stored_empty_field_lessons_under_way", StoredField("", 0), "TutorialStep01", 0},
        // Completion without a field counts for nothing: loading builds a fresh field, stores 0
        // and the first lessons run again.
        StartCase{"complete_without_field", R"({"tutorial_complete": 1})", "TutorialStep01", 0},
        StartCase{"rows_without_a_row", R"({"field_rows": "3", "tutorial_complete": 1})",
                  "TutorialStep01", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialSceneTest, StepsHideTheOtherHudButtonsAndIdleShowsThemAgain) {
  Open(StoredField("", 1));
  engine::GameObject* hud = scene->Find("HudCanvas");
  ASSERT_NE(hud, nullptr);
  engine::GameObject& kept = scene->CreateObject("SomeHudButton", hud);
  kept.AddComponent<engine::RectTransform>();
  auto* button = &kept.AddComponent<engine::Button>();
  engine::GameObject& gone = scene->CreateObject("GoneHudButton", hud);
  gone.AddComponent<engine::RectTransform>();
  tutorial->buttonsToDisable.emplace_back(button);
  tutorial->buttonsToDisable.emplace_back(&gone.AddComponent<engine::Button>());
  scene->Destroy(gone);
  s->Frames(1);

  Enter<TutorialStep01>();
  EXPECT_FALSE(kept.activeSelf());
  EXPECT_TRUE(tutorial->chestButton->gameObject().activeSelf());
  Enter<TutorialIdleState>();
  EXPECT_TRUE(kept.activeSelf());
  EXPECT_FALSE(config->noChestFill);
  EXPECT_FALSE(tutorial->canvas->enabled());
}

struct PairCase {
  const char* name;
  std::string elements;  // a packed chest at (2, 2) always comes with them
  const char* state;
  engine::Vector3Int first;
  engine::Vector3Int second;
};

class TutorialPairTest : public TutorialSceneTest,
                         public ::testing::WithParamInterface<PairCase> {};

TEST_P(TutorialPairTest, OpeningAChestLooksForTwoOfOneFamily) {
  Open(StoredField(GetParam().elements + "2,2,0,0,2,", 1));
  Enter<TutorialStep02>();
  ASSERT_EQ(State(), "TutorialStep02");
  bus->TriggerEvent(GameEvent::ELEMENT_UNBOXED);
  s->Frames(1);
  EXPECT_EQ(State(), GetParam().state);
  if (std::string(GetParam().state) == "TutorialStep03") {
    ASSERT_NE(tutorial->element1, nullptr);
    ASSERT_NE(tutorial->element2, nullptr);
    EXPECT_EQ(tutorial->element1->startCell->position, GetParam().first);
    EXPECT_EQ(tutorial->element2->startCell->position, GetParam().second);
    EXPECT_EQ(tutorial->elementImage->sprite, tutorial->element1->spriteRenderer->sprite);
    EXPECT_TRUE(tutorial->elementImage->gameObject().activeSelf());
    EXPECT_EQ(tutorial->tutorialLabel->text(), "Drag one onto its twin to merge them!");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TutorialPairTest,
    ::testing::Values(
        PairCase{"one_element", "1,0,1,0,0,", "TutorialStep01", {}, {}},
        PairCase{"two_families", "0,0,1,0,0,1,0,0,0,0,", "TutorialStep01", {}, {}},
        // Packed elements do not count.
        PairCase{"one_packed", "0,0,1,0,0,1,0,1,0,2,", "TutorialStep01", {}, {}},
        PairCase{
            "two_of_one_family", "0,0,1,0,0,0,1,1,0,0,", "TutorialStep03", {0, 0, 0}, {0, 1, 0}},
        // The family met first in reading order wins, even when the other family
        // completes its pair earlier.
        PairCase{"first_family_met",
                 "0,0,1,0,0,1,0,0,0,0,2,0,0,0,0,0,1,1,0,0,",
                 "TutorialStep03",
                 {0, 0, 0},
                 {0, 1, 0}},
        PairCase{"three_of_a_family",
                 "2,1,0,1,0,0,1,0,0,0,1,1,0,0,0,",
                 "TutorialStep03",
                 {0, 1, 0},
                 {1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialSceneTest, StepTwoNeverPointsAtAChestThatHasGone) {
  Open(StoredField("0,0,1,0,2,1,1,0,0,2,", 1));
  // The last chest made went back to the pool: the hand goes to a chest still on the field.
  game->lastCreatedElement = At(1, 1);
  At(1, 1)->DestroyElement();
  s->Frames(1);
  Enter<TutorialStep02>();
  ASSERT_EQ(State(), "TutorialStep02");
  ASSERT_TRUE(tutorial->pointerWorld().has_value());
  EXPECT_FLOAT_EQ(tutorial->pointerWorld()->x, drawer->CellWorldPosition({0, 0, 0}).x);
  EXPECT_FLOAT_EQ(tutorial->pointerWorld()->y, drawer->CellWorldPosition({0, 0, 0}).y);

  // Nothing left to open: back to the chest button.
  At(0, 0)->Unbox();
  game->lastCreatedElement = nullptr;
  bus->TriggerEvent(GameEvent::SCREEN_RESIZED);
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialStep01");
  EXPECT_TRUE(tutorial->chestButton->interactable);
}

class TutorialMergeTest : public TutorialSceneTest {
 protected:
  // Two unboxed Life elements of rank 0 at (0, 0) and (2, 0), a packed chest at (2, 2), in step 3.
  void EnterMergeLesson() {
    Open(StoredField("0,0,1,0,0,2,0,1,0,0,2,2,0,0,2,", 0));
    store().SetInt("tutorial_complete", 0);
    Enter<TutorialStep02>();
    bus->TriggerEvent(GameEvent::ELEMENT_UNBOXED);
    s->Frames(1);
    ASSERT_EQ(State(), "TutorialStep03");
  }
};

TEST_F(TutorialMergeTest, TheHandSlidesBetweenThePairAndFollowsAMove) {
  EnterMergeLesson();
  EXPECT_FALSE(tutorial->chestButton->interactable);
  EXPECT_FLOAT_EQ(tutorial->circle->transform().localScale.x, 0.0f);
  ExpectNear(Pointer(), ScreenOfCell(0, 0), 2.0f);
  // Half way through the slide the hand is between the two; at its end on the second.
  s->Frames(50);
  const engine::Vector2 mid = Pointer();
  EXPECT_GT(mid.x, ScreenOfCell(0, 0).x + 10.0f);
  EXPECT_LT(mid.x, ScreenOfCell(2, 0).x - 10.0f);
  s->Frames(45);
  ExpectNear(Pointer(), ScreenOfCell(2, 0), 2.0f);

  // The second of the pair moves to (1, 2): once it has arrived, the slide starts again from the
  // first towards its new cell.
  EventLog moved(*bus, {GameEvent::ELEMENT_MOVED});
  ASSERT_TRUE(s->Run(R"([{"drag": {"from": [2, 0], "to": [1, 2]}}])")) << s->error.line;
  for (int i = 0; i < 30 && moved.Count(GameEvent::ELEMENT_MOVED) == 0; ++i) {
    s->Frames(1);
  }
  ASSERT_EQ(moved.Count(GameEvent::ELEMENT_MOVED), 1);
  ASSERT_EQ(At(1, 2), tutorial->element2);
  ExpectNear(Pointer(), ScreenOfCell(0, 0), 2.0f);
  s->Frames(94);
  ExpectNear(Pointer(), ScreenOfCell(1, 2), 2.0f);
  EXPECT_EQ(State(), "TutorialStep03");
}

TEST_F(TutorialMergeTest, TheMergeCompletesTheTutorialOnce) {
  EnterMergeLesson();
  ASSERT_TRUE(s->Run(R"([{"drag": {"from": [0, 0], "to": [2, 0]}}])")) << s->error.line;
  ASSERT_EQ(events->Count(GameEvent::SAVE_FIELD), 1);
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialIdleState");
  EXPECT_EQ(store().GetInt("tutorial_complete", 0), 1);
  EXPECT_EQ(events->Count(GameEvent::TUTORIAL_COMPLETED), 1);
  // SAVE_FIELD came first, the completion after it.
  std::vector<GameEvent> order;
  for (GameEvent e : events->events) {
    if (e == GameEvent::SAVE_FIELD || e == GameEvent::TUTORIAL_COMPLETED) {
      order.push_back(e);
    }
  }
  EXPECT_EQ(order, (std::vector<GameEvent>{GameEvent::SAVE_FIELD, GameEvent::TUTORIAL_COMPLETED}));
  EXPECT_FALSE(config->noChestFill);
  EXPECT_TRUE(tutorial->chestButton->interactable);
  EXPECT_FALSE(tutorial->elementImage->gameObject().activeSelf());
  EXPECT_FALSE(tutorial->tutorialLabel->gameObject().activeSelf());
  EXPECT_FALSE(tutorial->canvas->enabled());
}

// The banner's first show comes the moment the lessons end, in the middle of their celebration:
// it fades in while the header slides down beneath it and the field settles in a short glide.
// No frame moves the header or the field by more than a fraction of the banner's height.
TEST_F(TutorialMergeTest, TheBannerComesInWithoutAJumpWhenTheLessonsEnd) {
  EnterMergeLesson();
  s->Frames(40);  // past the scene's opening
  engine::GameObject* banner = scene->Find("AdBanner");
  ASSERT_NE(banner, nullptr);
  const auto* bannerCanvas = banner->GetComponent<engine::Canvas>();
  const auto* strip = scene->Find("AdBanner/Strip")->GetComponent<engine::Image>();
  const engine::RectTransform& header =
      *scene->Find("HeaderContent")->GetComponent<engine::RectTransform>();
  ASSERT_FALSE(bannerCanvas->enabled());
  const float headerBefore = header.WorldRect().y;
  const engine::Vector2 cellBefore = ScreenOfCell(0, 0);
  ASSERT_TRUE(s->Run(R"([{"drag": {"from": [0, 0], "to": [2, 0]}}])")) << s->error.line;
  ASSERT_EQ(events->Count(GameEvent::TUTORIAL_COMPLETED), 1);
  float headerWas = header.WorldRect().y;
  engine::Vector2 cellWas = ScreenOfCell(2, 0);
  float headerStep = 0.0f;
  float cellStep = 0.0f;
  float alphaWas = -1.0f;
  bool fading = false;
  for (int frame = 0; frame < 150; ++frame) {
    s->Frames(1);
    if (bannerCanvas->enabled()) {
      EXPECT_GE(strip->color.a, alphaWas);
      fading = fading || (strip->color.a > 0.0f && strip->color.a < 1.0f);
      alphaWas = strip->color.a;
    }
    const float y = header.WorldRect().y;
    const engine::Vector2 cell = ScreenOfCell(2, 0);
    headerStep = std::max(headerStep, std::abs(y - headerWas));
    cellStep = std::max(cellStep, std::hypot(cell.x - cellWas.x, cell.y - cellWas.y));
    headerWas = y;
    cellWas = cell;
  }
  ASSERT_TRUE(bannerCanvas->enabled());
  EXPECT_TRUE(fading);
  EXPECT_FLOAT_EQ(strip->color.a, 1.0f);
  const float bannerPixels = headerBefore - header.WorldRect().y;
  ASSERT_GT(bannerPixels, 20.0f) << "the header did not make room for the banner";
  EXPECT_LT(headerStep, bannerPixels * 0.25f);
  EXPECT_LT(cellStep, bannerPixels * 0.25f);
  // Settled: the field moved to make room.
  EXPECT_GT(std::hypot(ScreenOfCell(0, 0).x - cellBefore.x, ScreenOfCell(0, 0).y - cellBefore.y),
            1.0f);
}

TEST_F(TutorialMergeTest, LosingOneOfThePairGoesBackToTheChestButton) {
  EnterMergeLesson();
  tutorial->element2->DestroyElement();
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialStep01");
  EXPECT_TRUE(tutorial->chestButton->interactable);
  ExpectNear(Pointer(), ChestTarget());
  // Leaving the merge lesson completes the tutorial, whatever comes next; a second lesson does
  // not announce it again.
  EXPECT_EQ(store().GetInt("tutorial_complete", 0), 1);
  EXPECT_EQ(events->Count(GameEvent::TUTORIAL_COMPLETED), 1);
  Enter<TutorialStep03>();
  Enter<TutorialIdleState>();
  EXPECT_EQ(events->Count(GameEvent::TUTORIAL_COMPLETED), 1);
}

TEST_F(TutorialSceneTest, AResizeKeepsTheHandOnItsTarget) {
  Open();
  ASSERT_EQ(State(), "TutorialStep01");
  const engine::Vector2 portrait = ChestTarget();
  s->session.screen().SetSize(960, 540);
  s->Frames(60);
  EXPECT_GT(std::abs(ChestTarget().x - portrait.x), 50.0f);
  ExpectNear(Pointer(), ChestTarget());
}

TEST_F(TutorialMergeTest, AResizeRestartsTheSlideOnTheNewScreen) {
  EnterMergeLesson();
  s->session.screen().SetSize(960, 540);
  s->Frames(95);
  ExpectNear(Pointer(), ScreenOfCell(2, 0), 2.0f);
}

TEST_F(TutorialSceneTest, TheConsentOptionsAndRatingDialogsHideTheHandWhileOpen) {
  Open();
  ASSERT_EQ(State(), "TutorialStep01");
  auto* options = scene->FindObjectOfType<MessageBoxOptions>(/*includeInactive=*/true);
  auto* rating = scene->FindObjectOfType<MessageBoxRateMe>(/*includeInactive=*/true);
  ASSERT_NE(options, nullptr);
  ASSERT_NE(rating, nullptr);
  const engine::GameObject& hand = tutorial->pointer->gameObject();

  // The first launch asks for the advert consent over step 1.
  auto* consent = scene->FindObjectOfType<MessageBoxGDRP>(/*includeInactive=*/true);
  ASSERT_NE(consent, nullptr);
  consent->Show();
  EXPECT_FALSE(hand.activeSelf());
  consent->Close();
  EXPECT_TRUE(hand.activeSelf());

  options->Show();
  EXPECT_FALSE(hand.activeSelf());
  options->Close();
  EXPECT_TRUE(hand.activeSelf());

  rating->Show();
  EXPECT_FALSE(hand.activeSelf());
  rating->Close(2);
  EXPECT_TRUE(hand.activeSelf());
  // The store page opens beside the game, which goes on: the hand comes back as after any star.
  rating->Show();
  EXPECT_FALSE(hand.activeSelf());
  rating->OpenSterePage(5);
  EXPECT_TRUE(hand.activeSelf());
}

// The hint (and the picture of the element to merge beside it) never covers a cell of the
// field, nor the chest button step 1 points at, and stays on the screen: in both editions, on
// phones and desktops upright and sideways, on a new field and on a full 6 x 6 one.
TEST_F(TutorialSceneTest, TheHintNeverCoversACell) {
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{540, 960}, {1280, 720}, {844, 390}, {390, 844}, {320, 480}, {1920, 1080}};
  std::string full;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      full += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string((x + y) % 2) +
              "," + std::to_string((x * 3 + y) % 7) + ",0,";
    }
  }
  const std::string stores[] = {
      "", R"({"field_rows": "6,6,6,6,6,6,", "field_types": ")" + std::string(36, ' ') +
              R"(", )"
              R"("elements": ")" +
              full + R"(", "tutorial_complete": 0, "max_unlocked": "[6,6]"})"};
  for (const char* edition : {"lumenta", "brimvale"}) {
    for (const std::string& store : stores) {
      for (const Size& size : sizes) {
        SCOPED_TRACE(std::string(edition) + " " + std::to_string(size.width) + "x" +
                     std::to_string(size.height) + (store.empty() ? " new" : " 6x6"));
        s = std::make_unique<app_test::HeadlessSession>(1, edition, store);
        ASSERT_TRUE(s->opened) << s->error.line;
        scene = s->session.app().scenes().active();
        tutorial = &scene->container().Get<TutorialManager>();
        field = &scene->container().Get<FieldData>();
        drawer = &scene->container().Get<FieldDrawer>();
        s->session.screen().SetSize(size.width, size.height);
        // The resize is heard a moment later and the camera glides to the new framing.
        ASSERT_TRUE(s->Run(R"([{"wait": 3}])")) << s->error.line;
        ASSERT_EQ(State(), "TutorialStep01");
        // The merge lesson's picture widens what has to find room.
        tutorial->elementImage->gameObject().SetActive(true);
        s->Frames(1);
        const engine::Rect hint = tutorial->tutorialLabel->gameObject()
                                      .GetComponent<engine::RectTransform>()
                                      ->WorldRect();
        const engine::Rect picture =
            tutorial->elementImage->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
        const engine::Rect screen{0.0f, 0.0f, static_cast<float>(size.width),
                                  static_cast<float>(size.height)};
        for (const engine::Rect& r : {hint, picture}) {
          EXPECT_GE(r.x, screen.x);
          EXPECT_GE(r.y, screen.y);
          EXPECT_LE(r.x + r.width, screen.width);
          EXPECT_LE(r.y + r.height, screen.height);
          const engine::Rect chest = tutorial->chestButton->gameObject()
                                         .GetComponent<engine::RectTransform>()
                                         ->WorldRect();
          EXPECT_FALSE(r.Overlaps(chest));
        }
        // A cell's corners lie half way to its neighbours' centres.
        const engine::Vector2 origin = ScreenOfCell(0, 0);
        const float half = std::abs(ScreenOfCell(1, 0).x - origin.x) * 0.5f;
        ASSERT_GT(half, 1.0f);
        for (const auto& row : field->rows) {
          for (const auto& cell : row) {
            const engine::Vector2 c = ScreenOfCell(cell->position.x, cell->position.y);
            const engine::Rect area{c.x - half, c.y - half, 2.0f * half, 2.0f * half};
            EXPECT_FALSE(hint.Overlaps(area))
                << "cell " << cell->position.x << "," << cell->position.y;
            EXPECT_FALSE(picture.Overlaps(area))
                << "cell " << cell->position.x << "," << cell->position.y;
          }
        }
      }
    }
  }
}

// Where a UI item of the frame is drawn: its place in the draw list, or -1.
int DrawnAt(const engine::DrawList& list, const engine::Component* source) {
  const auto ui = list.ui();
  for (size_t i = 0; i < ui.size(); ++i) {
    if (ui[i].source == source) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The first UI item drawn for anything under the object, or -1.
int FirstDrawnUnder(const engine::DrawList& list, const engine::GameObject& object) {
  const auto ui = list.ui();
  for (size_t i = 0; i < ui.size(); ++i) {
    for (const engine::GameObject* o = &ui[i].source->gameObject(); o != nullptr; o = o->parent()) {
      if (o == &object) {
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

// Every dialog of the game, opened over a lesson, is drawn over the hint and the hand: at the
// first launch the consent dialog covers step 1's hint, and the exit dialog its hand.
TEST_F(TutorialSceneTest, EveryDialogOnScreenCoversTheLesson) {
  Open();
  ASSERT_EQ(State(), "TutorialStep01");
  const engine::Component* hint = tutorial->tutorialLabel;
  const engine::Component* circle = tutorial->circle;
  for (MessageBox* dialog : scene->FindObjectsOfType<MessageBox>(/*includeInactive=*/true)) {
    SCOPED_TRACE(dialog->gameObject().name());
    dialog->Show();
    s->Frames(30);
    tutorial->EnablePointer();  // some dialogs hide the hand; it must be covered all the same
    s->Frames(1);
    const engine::DrawList list = engine::BuildDrawList(*scene);
    const int window = FirstDrawnUnder(list, dialog->gameObject());
    ASSERT_GE(window, 0);
    ASSERT_GE(DrawnAt(list, hint), 0);
    EXPECT_LT(DrawnAt(list, hint), window);
    EXPECT_LT(DrawnAt(list, circle), window);
    dialog->Close();
    s->Frames(60);
  }
}

}  // namespace

namespace {

// A stored game with both families unlocked to the given ranks, the balances and the elements.
std::string ShopLessonStore(const std::string& maxUnlocked, const std::string& crystals,
                            const std::string& elements, const std::string& extra = "") {
  return R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,", "elements": ")" +
         elements + R"(", "tutorial_complete": 1, "max_unlocked": ")" + maxUnlocked +
         R"(", "Inanimate": ")" + crystals + R"(", "Life": ")" + crystals + "\"" + extra + "}";
}

constexpr const char* kFullField =
    "0,0,0,0,0,1,0,1,0,0,2,0,0,0,0,0,1,1,0,0,1,1,0,0,0,2,1,1,0,0,0,2,0,0,0,1,2,1,0,0,2,2,0,0,0,";

// A crystal-shop row's good as the shop dialog registers it: the first Inanimate element, for
// crystals.
class SoldElement final : public ElementCommodity {
 public:
  ElementId GetElementId() const override { return {ElementType::Inanimate, 0}; }
  bool IsInAdMode() const override { return false; }
};

// Sells one element while it lives, as the shop dialog's rows do once the shop has been filled.
class ShopRow {
 public:
  explicit ShopRow(engine::Scene& scene) : shop_(scene.container().Get<CrystalShop>()) {
    shop_.RegisterElementCommodity(good_);
  }
  ~ShopRow() { shop_.UnregisterElementCommodity(good_); }

 private:
  CrystalShop& shop_;
  SoldElement good_{};
};

struct ShopStartCase {
  const char* name;
  std::string store;
  bool starts;
};

class TutorialShopStartTest : public TutorialSceneTest,
                              public ::testing::WithParamInterface<ShopStartCase> {};

TEST_P(TutorialShopStartTest, TheShopLessonStartsOnABalanceChangeWhenEverythingHolds) {
  Open(GetParam().store);
  ShopRow row(*scene);
  bus->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
  s->Frames(1);
  ChestButton* chest = tutorial->chestButtonComponent();
  ASSERT_NE(chest, nullptr);
  if (GetParam().starts) {
    EXPECT_EQ(State(), "TutorialStep04");
    EXPECT_EQ(store().GetInt("tutorial04", 0), 1);
    EXPECT_FALSE(chest->enabled());
    EXPECT_TRUE(tutorial->canvas->enabled());
  } else {
    EXPECT_EQ(State(), "TutorialIdleState");
    EXPECT_TRUE(chest->enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, TutorialShopStartTest,
    ::testing::Values(
        ShopStartCase{"all_hold", ShopLessonStore("[4,4]", "1000000000", "0,0,0,4,0,"), true},
        ShopStartCase{"already_complete",
                      ShopLessonStore("[4,4]", "1000000000", "0,0,0,4,0,",
                                      R"(, "tutorial04": 1, "tutorial05": 1)"),
                      false},
        // Started and never finished: the game went in step 4 or 5 (a quit, a kill). The lesson
        // is not left waiting for a shop opened and closed without buying; it starts again.
        ShopStartCase{"left_unfinished",
                      ShopLessonStore("[4,4]", "1000000000", "0,0,0,4,0,", R"(, "tutorial04": 1)"),
                      true},
        // A damaged key reads as 0: the lesson has not started.
        ShopStartCase{
            "started_key_not_an_integer",
            ShopLessonStore("[4,4]", "1000000000", "0,0,0,4,0,", R"(, "tutorial04": "1")"), true},
        ShopStartCase{"field_full", ShopLessonStore("[4,4]", "1000000000", kFullField), false},
        ShopStartCase{"life_below", ShopLessonStore("[4,3]", "1000000000", "0,0,0,4,0,"), false},
        ShopStartCase{"inanimate_below", ShopLessonStore("[3,4]", "1000000000", "0,0,0,4,0,"),
                      false},
        ShopStartCase{"nothing_affordable", ShopLessonStore("[4,4]", "0", "0,0,0,4,0,"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Any dialog on screen keeps the shop lesson from starting (the crystal shop opened before it,
// the rating dialog, the options ...): its hand would point at a button the dialog hides, and a
// purchase in a shop opened before the lesson would not count for it. The next balance change
// after the dialog has gone starts it.
TEST_F(TutorialSceneTest, TheShopLessonWaitsForEveryDialogOnScreen) {
  for (const char* name : {"MessageBoxCrystalShop", "MessageBoxRateMe", "MessageBoxOptions",
                           "MessageBoxCoinShop", "MessageBoxExit"}) {
    SCOPED_TRACE(name);
    Open(ShopLessonStore("[4,4]", "1000000000", "0,0,0,4,0,"));
    ShopRow row(*scene);
    engine::GameObject* object = scene->Find(name);
    ASSERT_NE(object, nullptr);
    auto* dialog = object->GetComponent<MessageBox>();
    ASSERT_NE(dialog, nullptr);
    dialog->Show();
    s->Frames(2);
    bus->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
    s->Frames(1);
    EXPECT_EQ(State(), "TutorialIdleState");
    EXPECT_EQ(store().GetInt("tutorial04", 0), 0);
    EXPECT_TRUE(tutorial->chestButtonComponent()->enabled());
    dialog->Close();
    s->Frames(60);
    bus->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
    s->Frames(1);
    EXPECT_EQ(State(), "TutorialStep04");
  }
}

TEST_F(TutorialSceneTest, TheShopLessonWaitsForTheLevelUpAndNewElementDialogs) {
  Open(ShopLessonStore("[4,4]", "0", "0,0,0,4,0,"));
  ShopRow row(*scene);
  auto* levelUp = scene->FindObjectOfType<MessageBoxLevelUp>(/*includeInactive=*/true);
  auto* newElement = scene->FindObjectOfType<MessageBoxNewElement>(/*includeInactive=*/true);
  ASSERT_NE(levelUp, nullptr);
  ASSERT_NE(newElement, nullptr);
  auto& resources = scene->container().Get<ResourceManager>();
  levelUp->isShow = true;
  resources.AddResourceValue(ElementType::Inanimate, 1e9);
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialIdleState");
  levelUp->isShow = false;
  newElement->isShow = true;
  resources.AddResourceValue(ElementType::Life, 1e9);
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialIdleState");
  newElement->isShow = false;
  resources.AddResourceValue(ElementType::Life, 1.0);
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialStep04");
}

TEST_F(TutorialSceneTest, TheShopLessonEndsWithAPurchaseForGood) {
  Open(ShopLessonStore("[4,4]", "1000000000", "0,0,0,4,0,"));
  ShopRow row(*scene);
  bus->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
  s->Frames(1);
  ASSERT_EQ(State(), "TutorialStep04");
  bus->TriggerEvent(GameEvent::CRYSTAL_SHOP_OPENED);
  s->Frames(1);
  ASSERT_EQ(State(), "TutorialStep05");
  EXPECT_FALSE(tutorial->chestButtonComponent()->enabled());
  EXPECT_FALSE(tutorial->IsShopTutorialComplete());
  bus->TriggerEvent(GameEvent::ELEMENT_PURCHASED);
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialIdleState");
  EXPECT_EQ(store().GetInt("tutorial05", 0), 1);
  EXPECT_TRUE(tutorial->IsShopTutorialComplete());
  EXPECT_TRUE(tutorial->chestButtonComponent()->enabled());
  EXPECT_FALSE(tutorial->canvas->enabled());
  // "tutorial04" stays 1 (the shop clears it only for a lesson left unfinished): no balance
  // change starts the lesson again.
  bus->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialIdleState");
}

TEST_F(TutorialSceneTest, ClosingTheShopWithoutBuyingLetsTheLessonStartAgain) {
  Open(ShopLessonStore("[4,4]", "1000000000", "0,0,0,4,0,", R"(, "tutorial05": "1")"));
  ShopRow row(*scene);
  // A damaged completion key reads as 0: the lesson is not complete.
  EXPECT_FALSE(tutorial->IsShopTutorialComplete());
  bus->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
  s->Frames(1);
  Enter<TutorialStep05>();
  ASSERT_EQ(State(), "TutorialStep05");
  // What the shop dialog does when it closes before the lesson is complete.
  store().SetInt("tutorial04", 0);
  ASSERT_TRUE(tutorial->ChangeState<TutorialIdleState>());
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialIdleState");
  EXPECT_TRUE(tutorial->chestButtonComponent()->enabled());
  bus->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialStep04");
}

TEST_F(TutorialSceneTest, ClosingTheShopDoesNotEndTheFirstLessons) {
  Open();
  ASSERT_EQ(State(), "TutorialStep01");
  auto* shop = scene->FindObjectOfType<MessageBoxCrystalShop>(/*includeInactive=*/true);
  ASSERT_NE(shop, nullptr);
  shop->Show();
  s->Frames(2);
  shop->Close();
  s->Frames(2);
  EXPECT_EQ(State(), "TutorialStep01");
  EXPECT_TRUE(config->noChestFill);
}

TEST_F(TutorialSceneTest, FillingTheFieldInStepTwoKeepsTheHandOnTheNewestChest) {
  Open(StoredField("1,1,1,0,2,", 1));
  game->lastCreatedElement = At(1, 1);
  Enter<TutorialStep02>();
  ASSERT_EQ(State(), "TutorialStep02");
  // Boxes bought while the chest waits fill the field; the hand goes to each new one.
  while (field->HasFreeCell()) {
    ASSERT_TRUE(game->NewElement(ElementId{ElementType::Inanimate, 0}, BoxType::BOX));
    const engine::Vector3 cell =
        drawer->CellWorldPosition(game->lastCreatedElement->startCell->position);
    ASSERT_TRUE(tutorial->pointerWorld().has_value());
    EXPECT_FLOAT_EQ(tutorial->pointerWorld()->x, cell.x);
    EXPECT_FLOAT_EQ(tutorial->pointerWorld()->y, cell.y);
  }
  EXPECT_FALSE(field->HasFreeCell());
  s->Frames(1);
  EXPECT_EQ(State(), "TutorialStep02");
  // One opened: no pair yet, back to the chest button, which takes taps again.
  ASSERT_TRUE(s->Run(R"([{"wait": 1.5}, {"tapCell": [1, 1]}, {"frames": 2}])")) << s->error.line;
  EXPECT_EQ(State(), "TutorialStep01");
  EXPECT_TRUE(tutorial->chestButton->interactable);
  ExpectNear(Pointer(), ChestTarget());
}

TEST_F(TutorialSceneTest, TheHandPressesAndTheCircleFadesOutGrowingEveryHalfSecond) {
  Open(StoredField("", 1));
  Enter<TutorialStep01>();
  engine::Transform& hand = *tutorial->pointer;
  engine::Transform& circle = tutorial->circle->transform();
  // Two rounds of 30 frames: each starts with a faint white dot and a pressed hand, and ends
  // with a clear ring at full size and the hand released.
  for (int round = 0; round < 2; ++round) {
    s->Frames(2);
    EXPECT_LT(hand.localScale.x, 1.0f) << round;
    EXPECT_GE(hand.localScale.x, 0.85f - 1e-4f) << round;
    EXPECT_LT(circle.localScale.x, 0.3f) << round;
    EXPECT_GT(tutorial->circle->color.a, 0.5f) << round;
    EXPECT_FLOAT_EQ(tutorial->circle->color.r, 1.0f);
    s->Frames(26);
    EXPECT_GT(circle.localScale.x, 0.9f) << round;
    EXPECT_LT(tutorial->circle->color.a, 0.1f) << round;
    EXPECT_GT(hand.localScale.x, 0.97f) << round;
    s->Frames(2);
  }
  // Leaving the step stops the pulse where it is.
  Enter<TutorialIdleState>();
  const float scale = circle.localScale.x;
  s->Frames(10);
  EXPECT_FLOAT_EQ(circle.localScale.x, scale);
}

// Step 5 points into the crystal shop, so the hand is drawn over the shop; a dialog that opens
// over the shop covers the hand again.
TEST_F(TutorialSceneTest, StepFivesHandIsOverTheShopAndUnderADialogOverIt) {
  // The first income payout starts the lesson once the shop's rows are built.
  Open(ShopLessonStore("[4,4]", "200", "0,0,0,0,0,"));
  auto* shop = scene->FindObjectOfType<MessageBoxCrystalShop>(/*includeInactive=*/true);
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(s->Run(R"([{"wait": 6}])")) << s->error.line;
  ASSERT_EQ(State(), "TutorialStep04");
  ASSERT_TRUE(s->Run(R"([{"tap": "CrystalShopButton"}, {"wait": 0.5}])")) << s->error.line;
  ASSERT_EQ(State(), "TutorialStep05");
  const engine::Component* circle = tutorial->circle;
  engine::DrawList list = engine::BuildDrawList(*scene);
  EXPECT_GT(DrawnAt(list, circle), FirstDrawnUnder(list, shop->gameObject()));

  auto* rating = scene->FindObjectOfType<MessageBoxRateMe>(/*includeInactive=*/true);
  rating->Show();
  tutorial->EnablePointer();
  s->Frames(30);
  list = engine::BuildDrawList(*scene);
  EXPECT_LT(DrawnAt(list, circle), FirstDrawnUnder(list, rating->gameObject()));
  rating->Close(1);
  s->Frames(60);
  list = engine::BuildDrawList(*scene);
  EXPECT_GT(DrawnAt(list, circle), FirstDrawnUnder(list, shop->gameObject()));
}

}  // namespace
