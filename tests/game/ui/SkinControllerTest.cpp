/*
 * Drives SkinController through its two editions and checks what a switch changes: which skinned
 * objects are active, which art record currentSkin points to, and where the field parent lands in
 * the world. The fixture fills the controller by hand, so a test sets skin and then calls
 * updateVisible to apply it. Separate tests load the real asset files through LoadSkins and check
 * the mapping between edition values and file names.
 */
#include "game/ui/SkinController.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Resources.h"
#include "game/ui/ObjectSkin.h"

using namespace game;

namespace {

struct SkinControllerFixture : ::testing::Test {
  // Declared before the scene because the scene is built from it and members are destroyed in
  // reverse order.
  engine::App app;
  engine::Scene scene{app, 1, "game"};
  SkinController* controller = nullptr;
  engine::GameObject* lumentaOnly[2] = {};
  engine::GameObject* brimvaleOnly[2] = {};
  engine::GameObject* fields = nullptr;

  void SetUp() override {
    controller = &scene.CreateObject("Skins").AddComponent<SkinController>();
    controller->skinOriginal.fieldsY = 1.0f;
    controller->skinReskin.fieldsY = -3.0f;
    // The field parent sits under a moved object, so placing it is a world-space matter.
    engine::GameObject& world = scene.CreateObject("World");
    world.transform().localPosition = {5.0f, 5.0f, 0.0f};
    // With the parent at (5, 5), a world position of (0, -3) means a local position of (-5, -8).
    // Writing fieldsY straight into localPosition would put the child at (5, 2) and fail the
    // position checks.
    fields = &world.CreateChild("Fields");
    controller->fields = &fields->transform();
    for (int i = 0; i < 2; ++i) {
      lumentaOnly[i] = &scene.CreateObject("L");
      brimvaleOnly[i] = &scene.CreateObject("B");
      lumentaOnly[i]->AddComponent<ObjectSkin>().skin = SKINS::LUMENTA;
      brimvaleOnly[i]->AddComponent<ObjectSkin>().skin = SKINS::BRIMVALE;
      controller->skinedObjects.push_back(lumentaOnly[i]->GetComponent<ObjectSkin>());
      // updateVisible has to step over null entries and still reach the objects after them.
      controller->skinedObjects.push_back(nullptr);  // an emptied slot of the list
      controller->skinedObjects.push_back(brimvaleOnly[i]->GetComponent<ObjectSkin>());
    }
  }
};

TEST_F(SkinControllerFixture, TheSecondEditionShowsOnlyItsObjectsAndItsArt) {
  controller->skin = SKINS::BRIMVALE;
  controller->updateVisible();
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(lumentaOnly[i]->activeSelf());
    EXPECT_TRUE(brimvaleOnly[i]->activeSelf());
  }
  EXPECT_EQ(controller->currentSkin, &controller->skinReskin);
  EXPECT_EQ(fields->transform().position(), (engine::Vector3{0.0f, -3.0f, 0.0f}));
}

TEST_F(SkinControllerFixture, SwitchingBackRestoresTheDefaultEdition) {
  controller->skin = SKINS::BRIMVALE;
  controller->updateVisible();
  controller->skin = SKINS::LUMENTA;
  controller->updateVisible();
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(lumentaOnly[i]->activeSelf());
    EXPECT_FALSE(brimvaleOnly[i]->activeSelf());
  }
  EXPECT_EQ(controller->currentSkin, &controller->skinOriginal);
  EXPECT_EQ(fields->transform().position(), (engine::Vector3{0.0f, 1.0f, 0.0f}));
}

TEST_F(SkinControllerFixture, AnUnknownEditionValueKeepsTheCurrentArt) {
  controller->updateVisible();
  // 7 matches neither edition. The call before it has already selected skinOriginal, so the
  // pointer must simply stay there.
  controller->skin = static_cast<SKINS>(7);
  controller->updateVisible();
  EXPECT_EQ(controller->currentSkin, &controller->skinOriginal);
}

TEST(SkinControllerLoadTest, LoadsBothShippedEditionsOrRefuses) {
  engine::App app;
  engine::Scene scene{app, 1, "game"};
  auto& controller = scene.CreateObject("Skins").AddComponent<SkinController>();
  std::string error;
  ASSERT_TRUE(controller.LoadSkins(engine::Resources({MERGEGAME_ASSET_DIR}), error)) << error;
  EXPECT_EQ(controller.skinOriginal.edition, SKINS::LUMENTA);
  EXPECT_EQ(controller.skinReskin.edition, SKINS::BRIMVALE);

  // A copy, not a reference, so the comparison after the failed load can detect a palette that was
  // changed along the way.
  const std::string before = controller.skinOriginal.palette;
  EXPECT_FALSE(controller.LoadSkins(engine::Resources({"/nonexistent"}), error));
  EXPECT_EQ(error, "skin: cannot read skins/lumenta.json");
  EXPECT_EQ(controller.skinOriginal.palette, before);
}

TEST(SkinsTest, EditionNamesGoBothWays) {
  for (const auto& entry : EnumTraits<SKINS>::entries) {
    EXPECT_EQ(SkinFromFileName(SkinFileName(entry.value)), entry.value);
  }
  EXPECT_EQ(static_cast<int>(SKINS::LUMENTA), 0);
  // The names are matched by exact case, and an unmatched or empty name gives nullopt instead of
  // falling back to an edition.
  EXPECT_EQ(SkinFromFileName("LUMENTA"), std::nullopt);
  EXPECT_EQ(SkinFromFileName(""), std::nullopt);
}

}  // namespace
