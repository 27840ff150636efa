/*
 * Checks how the catalogue of element ladders is filled, looked up and advanced. One group of
 * tests runs in a game scene, where the ladders come from the current skin; the others use a bare
 * catalogue or the main menu, where the ladders set on the catalogue itself stay. An element is
 * addressed by family and index, and each family carries a record, the highest index reached, with
 * -1 for none. Raising it through SetMaxUnlocked raises an event that a probe counts while reading
 * the record back. A bare catalogue has no scene to start it, so its tests call BuildDictionary
 * before any lookup.
 */
#include "game/field/ElementDataManager.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/MainMenuInstaller.h"
#include "game/ui/SkinController.h"

using namespace game;

namespace {

// The order of the keys sets the index of each entry: with {"Spark", "Flame"}, index 1 is "Flame"
// and its sprite is "sprite_Flame".
ElementData Ladder(ElementType type, std::initializer_list<const char*> keys) {
  ElementData d;
  d.type = type;
  for (const char* k : keys) {
    d.elements.push_back({k, std::string("sprite_") + k});
  }
  return d;
}

// Counts NEW_ELEMENT_UNLOCKED and remembers the record the catalogue held when it was raised.
struct UnlockProbe {
  ElementDataManager* catalogue = nullptr;
  int raised = 0;
  // Starts below -1, the value of an empty record, so "never called" and "called with nothing
  // unlocked" stay distinct.
  int recordSeen = -2;
  void OnUnlocked() {
    ++raised;
    recordSeen = catalogue->GetMaxUnlocked(ElementType::Life);
  }
};

// A game scene (the one that binds the game manager) with the bus and a skin controller whose
// current skin holds the ladders.
struct CatalogueFixture : ::testing::Test {
  engine::App app;
  engine::Scene scene{app, 1, "game"};
  ElementDataManager* catalogue = nullptr;
  SkinController* skins = nullptr;
  UnlockProbe probe;

  // The skin is filled and made current before the scene starts, since the catalogue takes its
  // ladders from it. The probe subscribes last, so it counts just what a test itself raises.
  void SetUp() override {
    skins = &scene.CreateObject("Skins").AddComponent<SkinController>();
    skins->skinOriginal.data = {Ladder(ElementType::Inanimate, {"Spark", "Flame", "Lava"}),
                                Ladder(ElementType::Life, {"Seed", "Sprout", "Weeds", "Tulip",
                                                           "Daisy", "Rose", "Oak", "Forest"})};
    skins->updateVisible();
    catalogue = &scene.CreateObject("Catalogue").AddComponent<ElementDataManager>();
    // One entry against the skin's three: a count of 3 in a test proves that this ladder was
    // replaced.
    catalogue->data = {Ladder(ElementType::Inanimate, {"SceneDefault"})};
    scene.container().BindFromScene<GameManager>();
    scene.container().BindMade<EventManager>(true);
    scene.container().BindFromScene<SkinController>(true);
    scene.container().BindFromScene<ElementDataManager>(true);
    scene.container().ResolveEager();
    scene.Start();
    probe.catalogue = catalogue;
    scene.container().Get<EventManager>().StartListening(GameEvent::NEW_ELEMENT_UNLOCKED, &probe,
                                                         &UnlockProbe::OnUnlocked);
  }
};

TEST_F(CatalogueFixture, TakesTheLaddersOfTheCurrentSkin) {
  EXPECT_EQ(catalogue->GetElementsCount(ElementType::Inanimate), 3);
  EXPECT_EQ(catalogue->GetElementsCount(ElementType::Life), 8);
  ASSERT_NE(catalogue->GetElementData({ElementType::Life, 2}), nullptr);
  EXPECT_EQ(catalogue->GetElementData({ElementType::Life, 2})->key, "Weeds");
  EXPECT_EQ(catalogue->GetElementData({ElementType::Inanimate, 0})->sprite, "sprite_Spark");
  // A copy: progress written to the catalogue never changes the edition's art.
  catalogue->SetMaxUnlocked({ElementType::Life, 3});
  // Position 1 is the Life ladder, as SetUp lists it second.
  EXPECT_EQ(skins->currentSkin->data[1].maxUnlocked, -1);
}

TEST_F(CatalogueFixture, LookupsPastEitherEndOfALadderFindNothing) {
  struct Case {
    ElementId id;
    const char* key;  // null: nothing found
  };
  // Life holds eight entries and Inanimate three, so 7 and 2 are the last valid indexes, and 8 and
  // 3 are the first past the end.
  const Case cases[] = {
      {{ElementType::Life, 7}, "Forest"},     {{ElementType::Life, 8}, nullptr},
      {{ElementType::Life, -1}, nullptr},     {{ElementType::Inanimate, 2}, "Lava"},
      {{ElementType::Inanimate, 3}, nullptr},
  };
  for (const Case& c : cases) {
    const ElementDataItem* item = catalogue->GetElementData(c.id);
    if (c.key == nullptr) {
      EXPECT_EQ(item, nullptr) << c.id.index;
    } else {
      ASSERT_NE(item, nullptr) << c.id.index;
      EXPECT_EQ(item->key, c.key);
    }
  }
}

TEST_F(CatalogueFixture, TheLastMergeNamesItsEntry) {
  catalogue->lastMerge = {ElementType::Inanimate, 1};
  ASSERT_NE(catalogue->GetLastElementData(), nullptr);
  EXPECT_EQ(catalogue->GetLastElementData()->key, "Flame");
  catalogue->lastMerge = {ElementType::Inanimate, 3};
  EXPECT_EQ(catalogue->GetLastElementData(), nullptr);
}

TEST_F(CatalogueFixture, DiscoveredAndBuyableFollowTheRecord) {
  struct Case {
    int32_t record;
    int32_t index;
    bool discovered;
    bool unlocked;
  };
  // An index is discovered when it is not above the record, which makes -1 count as discovered
  // even at record -1. It is unlocked for buying at three or more ranks below the record: at
  // record 5, index 2 is and index 3 is not.
  const Case cases[] = {
      {-1, 0, false, false}, {-1, -1, true, false}, {0, 0, true, false}, {3, 0, true, true},
      {5, 5, true, false},   {5, 6, false, false},  {5, 2, true, true},  {5, 3, true, false},
  };
  for (const Case& c : cases) {
    // Written past SetMaxUnlocked, so nothing is announced. The checks below hold only if lookups
    // read this very entry and not a copy made earlier.
    catalogue->data[1].maxUnlocked = c.record;  // as loading writes it
    const ElementId id{ElementType::Life, c.index};
    EXPECT_EQ(catalogue->IsDiscovered(id), c.discovered) << c.record << " " << c.index;
    EXPECT_EQ(catalogue->IsUnlocked(id), c.unlocked) << c.record << " " << c.index;
  }
}

TEST_F(CatalogueFixture, TheRecordOnlyRisesAndEachRiseIsAnnouncedOnce) {
  EXPECT_EQ(catalogue->GetMaxUnlocked(ElementType::Life), -1);
  struct Step {
    int32_t index;
    int32_t record;  // afterwards
    int raised;      // announcements so far
  };
  // From -1, index 1 is a rise; repeating it or passing 0 changes nothing. Going from 1 to 4 skips
  // two ranks but still raises one event, 2 is ignored, and 5 raises the third.
  const Step steps[] = {{1, 1, 1}, {1, 1, 1}, {0, 1, 1}, {4, 4, 2}, {2, 4, 2}, {5, 5, 3}};
  for (const Step& s : steps) {
    catalogue->SetMaxUnlocked({ElementType::Life, s.index});
    EXPECT_EQ(catalogue->GetMaxUnlocked(ElementType::Life), s.record) << s.index;
    EXPECT_EQ(probe.raised, s.raised) << s.index;
  }
  // Listeners read the new record when they hear of it; the other family is untouched.
  EXPECT_EQ(probe.recordSeen, 5);
  EXPECT_EQ(catalogue->GetMaxUnlocked(ElementType::Inanimate), -1);
}

TEST(ElementDataManagerTest, ALaterLadderOfTheSameFamilyReplacesTheEarlierOne) {
  ElementDataManager catalogue;
  catalogue.data = {Ladder(ElementType::Life, {"Old"}), Ladder(ElementType::Inanimate, {"Spark"}),
                    Ladder(ElementType::Life, {"New", "Newer"})};
  catalogue.BuildDictionary();
  EXPECT_EQ(catalogue.GetElementsCount(ElementType::Life), 2);
  EXPECT_EQ(catalogue.GetElementData({ElementType::Life, 0})->key, "New");
  // Loading writes the record by catalogue position; lookups see the entry they resolve to.
  catalogue.data[2].maxUnlocked = 1;
  EXPECT_EQ(catalogue.GetMaxUnlocked(ElementType::Life), 1);
}

// The main menu has no skins: the catalogue keeps the ladders the scene set, and its unlocks are
// still announced on the menu's bus.
TEST(ElementDataManagerTest, InTheMainMenuTheSceneLaddersStay) {
  engine::App app;
  engine::Scene scene{app, 0, "menu"};
  auto& catalogue = scene.CreateObject("Catalogue").AddComponent<ElementDataManager>();
  catalogue.data = {Ladder(ElementType::Inanimate, {"Spark", "Flame"}),
                    Ladder(ElementType::Life, {"Seed"})};
  // The bindings go in before the scene starts, so that the catalogue can be given the menu's bus.
  MainMenuInstaller::InstallBindings(scene.container());
  scene.Start();
  UnlockProbe probe{&catalogue};
  scene.container().Get<EventManager>().StartListening(GameEvent::NEW_ELEMENT_UNLOCKED, &probe,
                                                       &UnlockProbe::OnUnlocked);
  EXPECT_EQ(catalogue.skinController, nullptr);
  EXPECT_EQ(catalogue.GetElementData({ElementType::Inanimate, 1})->key, "Flame");
  catalogue.SetMaxUnlocked({ElementType::Inanimate, 1});
  EXPECT_EQ(catalogue.GetMaxUnlocked(ElementType::Inanimate), 1);
  // The probe's recordSeen would say nothing here, as it reads the Life record while the Inanimate
  // one rises.
  EXPECT_EQ(probe.raised, 1);
}

TEST(ElementDataManagerTest, AFamilyWithoutALadderAnswersEmpty) {
  ElementDataManager catalogue;
  catalogue.data = {Ladder(ElementType::Inanimate, {"Spark"})};
  catalogue.BuildDictionary();
  EXPECT_EQ(catalogue.GetElementsCount(ElementType::Life), 0);
  EXPECT_EQ(catalogue.GetMaxUnlocked(ElementType::Life), -1);
  EXPECT_EQ(catalogue.GetElementData({ElementType::Life, 0}), nullptr);
  // With no ladder to hold it, the record is dropped: index 0 stays undiscovered although index 2
  // was just passed in.
  catalogue.SetMaxUnlocked({ElementType::Life, 2});
  EXPECT_FALSE(catalogue.IsDiscovered({ElementType::Life, 0}));
}

}  // namespace
