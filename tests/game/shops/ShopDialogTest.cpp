/*
 * Runs both shop dialogs in a game scene, with simple prefabs in place of the real rows. The end
 * of loading makes the dialogs build their rows from the catalogue and the list of goods; a step
 * lets the rows start, and a test then opens a dialog, clicks or presses Back, and closes it. The
 * crystal shop tests follow the order of the rows, the scrolling at opening and the tutorial; the
 * coin shop tests follow purchases and refusals. Both check when closing asks for an advert. Rows
 * are found by object name or list position, so names and order are part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../economy/EventLog.h"
#include "ShopFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/field/Cursor.h"
#include "game/shops/CoinShopItem.h"
#include "game/shops/MessageBoxCoinShop.h"
#include "game/shops/MessageBoxCrystalShop.h"

using namespace game;

namespace {

using economy_test::EventLog;
using shops_test::ShopScene;

// Returns a recipe, not a row: each call of the function makes a new object. The pointers stored
// in the row lead to parts of that same object, so they stay valid as long as the returned root
// does.
engine::Prefab CrystalRow() {
  return [] {
    auto root = std::make_unique<engine::GameObject>("Row");
    root->AddComponent<engine::RectTransform>().sizeDelta = {200.0f, 300.0f};
    auto& row = root->AddComponent<CrystalShopItem>();
    row.background = &root->AddComponent<engine::Image>();
    row.button = &root->AddComponent<engine::Button>();
    row.label = &root->CreateChild("Label").AddComponent<engine::Text>();
    row.icon = &root->CreateChild("Icon").AddComponent<engine::Image>();
    engine::GameObject& price = root->CreateChild("Price");
    price.AddComponent<engine::RectTransform>();
    row.priceLabel = &price.AddComponent<engine::Text>();
    row.priceIcon = &root->CreateChild("PriceIcon").AddComponent<engine::Image>();
    row.adIcon = &root->CreateChild("AdIcon");
    row.lockedIcon = &root->CreateChild("LockedIcon");
    return root;
  };
}

// The icon, description label and button image are left unset, so the dialog tests also run the
// coin rows without these parts.
engine::Prefab CoinRow() {
  return [] {
    auto root = std::make_unique<engine::GameObject>("Row");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Image>();
    auto& row = root->AddComponent<CoinShopItem>();
    row.buyButton = &root->AddComponent<engine::Button>();
    row.titleLabel = &root->CreateChild("Title").AddComponent<engine::Text>();
    row.priceLabel = &root->CreateChild("Price").AddComponent<engine::Text>();
    return root;
  };
}

// The game scene with both shop dialogs built on simple rows; rows come when loading completes.
class ShopDialogScene : public ShopScene {
 public:
  // By default the list has two advert goods, which belong to the crystal shop, and two coin
  // goods. Tests pass another list to see rows left out or reordered.
  explicit ShopDialogScene(const persistence_test::Stored& stored = {},
                           std::vector<std::string> goods = {"bonus_chest_ad",
                                                             "multiplier_boost_ad", "income_x2",
                                                             "time_warp_1h"})
      : ShopScene(stored, std::move(goods)) {
    // Tests press keys on this one input object. The hook below passes what was pressed to the
    // scene as the game runs, so a press takes effect only after a step.
    game.app.projectContainer().BindInstance<engine::Input>(input);
    game.app.SetInputHook([this] { input.Dispatch(*game.scene, nullptr, screen); });
    // The selection frame the shops move between their rows.
    engine::GameObject& cursorObject = game.scene->CreateObject("Cursor");
    cursorObject.AddComponent<engine::RectTransform>();
    cursor = &cursorObject.AddComponent<Cursor>();
    engine::GameObject& crystalObject = game.scene->CreateObject("MessageBoxCrystalShop");
    crystalObject.AddComponent<engine::RectTransform>();
    crystalObject.AddComponent<engine::Canvas>();
    crystal = &crystalObject.AddComponent<MessageBoxCrystalShop>();
    crystal->buttonContainer = &game.scene->CreateObject("Content", &crystalObject);
    crystal->buttonPrefab = CrystalRow();

    engine::GameObject& coinObject = game.scene->CreateObject("MessageBoxCoinShop");
    coinObject.AddComponent<engine::RectTransform>();
    // The coin shop starts with its canvas off, since it must be hidden until a test shows it.
    coinObject.AddComponent<engine::Canvas>().SetEnabled(false);
    coin = &coinObject.AddComponent<MessageBoxCoinShop>();
    coin->buttonContainer = &game.scene->CreateObject("Content", &coinObject);
    coin->buttonPrefab = CoinRow();
  }

  // Loading has completed: the rows are built, and they start on the next frame.
  void Load() {
    game.bus->TriggerEvent(GameEvent::LOADNIG_COMPLETED);
    Step();
  }

  // Names in the order of the dialog's own list. The order on screen is a separate matter, which
  // the sorting test checks through the sibling indices.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const CrystalShopItem* row : crystal->buttons) {
      names.push_back(row->gameObject().name());
    }
    return names;
  }

  engine::Input input;
  engine::Screen screen;
  MessageBoxCrystalShop* crystal = nullptr;
  MessageBoxCoinShop* coin = nullptr;
  Cursor* cursor = nullptr;
};

TEST(MessageBoxCrystalShopTest, RowsComeInIndexOrderFamilyByFamilyWithAlternatingColoursAndLinks) {
  ShopDialogScene s;
  EventLog log(*s.game.bus, {GameEvent::CRYSTAL_SHOP_FILED});
  s.Load();
  EXPECT_EQ(log.Count(GameEvent::CRYSTAL_SHOP_FILED), 1);
  const std::vector<std::string> names = s.Names();
  ASSERT_GE(names.size(), 6u);
  EXPECT_EQ(
      std::vector<std::string>(names.begin(), names.begin() + 6),
      (std::vector<std::string>{"CrystalShopItem_BonusChest", "CrystalShopItem_MultiplierBoost",
                                "CrystalShopItem_Inanimate_1", "CrystalShopItem_Life_1",
                                "CrystalShopItem_Inanimate_2", "CrystalShopItem_Life_2"}));
  // One row per element from index 1 of both ladders.
  size_t elements = 0;
  for (const ElementData& family : s.game.catalogue->data) {
    // Index 0 of a ladder is not for sale, so a family gives one row fewer than it has entries.
    elements += family.elements.size() - 1;
  }
  // The two extra rows are the bonus chest and the multiplier boost.
  EXPECT_EQ(names.size(), elements + 2);
  for (size_t i = 0; i < s.crystal->buttons.size(); ++i) {
    const CrystalShopItem& row = *s.crystal->buttons[i];
    EXPECT_EQ(row.background->color, i % 2 == 0 ? s.crystal->color1 : s.crystal->color2) << i;
    // The links follow the list, and the two ends have no neighbour: moving on from the last row
    // does not wrap round to the first.
    EXPECT_EQ(row.button->neighbour(engine::MoveDirection::Left),
              i > 0 ? s.crystal->buttons[i - 1]->button : nullptr);
    EXPECT_EQ(row.button->neighbour(engine::MoveDirection::Right),
              i + 1 < s.crystal->buttons.size() ? s.crystal->buttons[i + 1]->button : nullptr);
  }
  EXPECT_EQ(s.crystal->selectedButton, &s.crystal->buttons.front()->gameObject());
  // Only the element rows register with the shop as element goods; the two advert rows do not.
  EXPECT_EQ(s.game.shop->elementCommodities.size(), elements);

  // Built again (a second load): the old rows go, the colours start over.
  s.Load();
  EXPECT_EQ(s.Names().size(), elements + 2);
  EXPECT_EQ(s.crystal->buttons[0]->background->color, s.crystal->color1);
  // The removed rows must have unregistered themselves, or the shop would now hold twice as many
  // goods.
  EXPECT_EQ(s.game.shop->elementCommodities.size(), elements);
}

TEST(MessageBoxCrystalShopTest, AListWithoutTheAdvertKindsBuildsNoSuchRows) {
  ShopDialogScene s({}, {"income_x2"});
  s.Load();
  const std::vector<std::string> names = s.Names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "CrystalShopItem_Inanimate_1");
  for (const std::string& name : names) {
    EXPECT_EQ(name.find("BonusChest"), std::string::npos);
    EXPECT_EQ(name.find("MultiplierBoost"), std::string::npos);
  }
  // Without the goods the shop's own pointers to them stay null, so code that uses them has to
  // check.
  EXPECT_EQ(s.game.shop->commodityBonusChest, nullptr);
  EXPECT_EQ(s.game.shop->commodityMultiplierBoost, nullptr);
}

// The advert goods move in among the buyable elements at each opening.
TEST(MessageBoxCrystalShopTest, SortingPutsTheAdvertGoodsAfterTheBuyableElements) {
  struct Case {
    int32_t inanimate;
    int32_t life;
    int32_t maxLocked;
    std::vector<std::string> first;
  };
  // In these cases the expected number is the Inanimate index less three, and not below zero: 6
  // gives 3, 4 gives 1 and -1 gives 0. The advert goods stand directly ahead of the rows with that
  // number: with 3, index 1 and 2 come first and the adverts precede Inanimate 3. With 0 or 1 no
  // element row comes before them.
  const Case cases[] = {
      {-1, -1, 0, {"BonusChest", "MultiplierBoost", "Inanimate_1", "Life_1"}},
      {4, 2, 1, {"BonusChest", "MultiplierBoost", "Inanimate_1", "Life_1"}},
      {6,
       5,
       3,
       {"Inanimate_1", "Life_1", "Inanimate_2", "Life_2", "BonusChest", "MultiplierBoost",
        "Inanimate_3", "Life_3"}},
  };
  for (const Case& c : cases) {
    ShopDialogScene s;
    s.Load();
    s.SetBest(ElementType::Inanimate, c.inanimate);
    s.SetBest(ElementType::Life, c.life);
    EXPECT_EQ(s.crystal->GetMaxLocked(), c.maxLocked);
    s.crystal->SortButtons();
    std::vector<std::string> first;
    for (size_t i = 0; i < c.first.size(); ++i) {
      // Cuts off the common prefix to keep the table above readable.
      first.push_back(s.Names()[i].substr(std::string("CrystalShopItem_").size()));
    }
    EXPECT_EQ(first, c.first) << c.inanimate << " " << c.life;
    // The layout follows the list.
    for (size_t i = 0; i < s.crystal->buttons.size(); ++i) {
      // Reordering the list alone would leave the rows where they were on screen, so the sorted
      // position must reach the object as well.
      EXPECT_EQ(s.crystal->buttons[i]->gameObject().siblingIndex(), static_cast<int>(i));
    }
  }
}

TEST(MessageBoxCrystalShopTest, ClosingAfterARealPurchaseAsksForAnInterstitial) {
  struct Case {
    bool tutorialComplete;
    bool buy;
    bool interstitial;
  };
  // The advert needs both conditions, a finished shop tutorial and a purchase during this visit.
  // Each of the last two rows takes one of them away.
  const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    ShopDialogScene s;
    if (c.tutorialComplete) {
      s.game.app.store().SetInt("tutorial05", 1);
    }
    s.Load();
    // With index 4 unlocked the row of Inanimate 1 is for sale at its ordinary price, 150 Life
    // crystals, which the balance below covers.
    s.game.catalogue->SetMaxUnlocked({ElementType::Inanimate, 4});
    s.game.resources->SetResourceValue(ElementType::Life, 1000.0);
    EventLog log(*s.game.bus, {GameEvent::CRYSTAL_SHOP_OPENED, GameEvent::CRYSTAL_SHOP_CLOSED});
    s.crystal->Show();
    s.Step();
    EXPECT_TRUE(s.crystal->IsOpen());
    if (c.buy) {
      CrystalShopItem* row = s.crystal->FindElementRow({ElementType::Inanimate, 1});
      ASSERT_NE(row, nullptr);
      ASSERT_EQ(row->mode, ShopElementMode::NORMAL);
      row->button->Click();
      // Makes sure that the click really bought something; otherwise a missing advert would prove
      // nothing about the tutorial condition.
      ASSERT_EQ(s.game.shop->GetElementPurchaseCount({ElementType::Inanimate, 1}), 1);
    }
    s.crystal->Close();
    EXPECT_FALSE(s.crystal->IsOpen());
    EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::CRYSTAL_SHOP_OPENED,
                                                  GameEvent::CRYSTAL_SHOP_CLOSED}));
    // Checks the last request together with its placement, so that a request made for another
    // reason is not mistaken for this one.
    const bool asked = !s.ads.requests.empty() &&
                       s.ads.requests.back().placement == Placements::CRYSTAL_SHOP_CLOSE;
    EXPECT_EQ(asked, c.interstitial) << c.tutorialComplete << c.buy;
    if (asked) {
      EXPECT_FALSE(s.ads.requests.back().forced);
    }
    // A player still in the shop lesson goes back to its start.
    EXPECT_EQ(s.game.app.store().GetInt("tutorial04", -1), c.tutorialComplete ? -1 : 0);
  }
}

TEST(MessageBoxCrystalShopTest, OpeningScrollsToANewUnlockThenToTheAdvertRow) {
  ShopDialogScene s;
  s.Load();
  // Both balances are far above the prices of the low rows, so the unlocked indices alone decide
  // which rows can be bought.
  s.game.resources->SetResourceValue(ElementType::Life, 1e6);
  s.game.resources->SetResourceValue(ElementType::Inanimate, 1e6);
  s.game.catalogue->SetMaxUnlocked({ElementType::Inanimate, 6});
  s.game.catalogue->SetMaxUnlocked({ElementType::Life, 5});

  // A new unlock: the last buyable element row.
  s.crystal->Show();
  s.Step();
  // Inanimate is unlocked up to 6, and 6 - 3 = 3 is the last index for sale.
  EXPECT_EQ(s.crystal->selectedButton->name(), "CrystalShopItem_Inanimate_3");
  // The flag is used up by this opening. That is why the next one, with the same unlocked
  // elements, scrolls by the other rule.
  EXPECT_FALSE(s.crystal->newElementOpened);
  s.crystal->Close();

  // No unlock since, an advert element (Inanimate 2): the row after it.
  s.crystal->Show();
  s.Step();
  ASSERT_EQ(s.game.shop->NumOfElementsAvailableForAd(), 1);
  const std::vector<std::string> names = s.Names();
  const auto ad = std::find(names.begin(), names.end(), "CrystalShopItem_Inanimate_2");
  // The iterator is checked before it is read and moved on by one below.
  ASSERT_NE(ad, names.end());
  EXPECT_EQ(s.crystal->selectedButton->name(), *(ad + 1));
  s.crystal->Close();

  // Scroll requests while closed are ignored.
  engine::GameObject* kept = s.crystal->selectedButton;
  s.crystal->ScrollToMaxItem();
  s.crystal->ScrollToAvailableItem();
  EXPECT_EQ(s.crystal->selectedButton, kept);
}

TEST(MessageBoxCrystalShopTest, TheShopTutorialFindsTheFirstAffordableRowOnlyWhileOpen) {
  ShopDialogScene s;
  s.Load();
  s.game.catalogue->SetMaxUnlocked({ElementType::Inanimate, 5});
  s.game.catalogue->SetMaxUnlocked({ElementType::Life, 5});
  s.game.resources->SetResourceValue(ElementType::Inanimate, 150.0);  // Life 1 costs 100 blue
  // The balance already covers Life 1, so the null result comes from the shop being closed.
  EXPECT_EQ(s.crystal->GetAvailableItem(), nullptr);
  s.crystal->Show();
  s.Step();
  engine::GameObject* found = s.crystal->GetAvailableItem();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name(), "CrystalShopItem_Life_1");
  s.crystal->SetTutorialMode(true);
  s.crystal->SetEnabledNonTutorialButtons(false);
  for (const CrystalShopItem* row : s.crystal->buttons) {
    // In tutorial mode the row that was found is the only one left enabled, which keeps the player
    // from tapping another.
    EXPECT_EQ(row->button->enabled(), &row->gameObject() == found) << row->gameObject().name();
  }
  s.crystal->SetEnabledNonTutorialButtons(true);
  EXPECT_TRUE(s.crystal->buttons.front()->button->enabled());

  s.game.resources->SetResourceValue(ElementType::Inanimate, 0.0);
  s.game.resources->SetResourceValue(ElementType::Life, 0.0);
  // The rows judge their price when this event arrives. It is raised by hand here so that the
  // emptied balances are taken into account before the search.
  s.game.bus->TriggerEvent(GameEvent::RESOURCE_VALUE_CHANGED);
  EXPECT_EQ(s.crystal->GetAvailableItem(), nullptr);
}

TEST(MessageBoxCrystalShopTest, BackClosesTheOpenShop) {
  ShopDialogScene s;
  s.Load();
  s.crystal->Show();
  s.Step();
  // The press is only noted here; it reaches the dialog through the input hook during the steps
  // that follow.
  s.input.PressBack();
  s.Step();
  s.Step();
  EXPECT_FALSE(s.crystal->IsOpen());
}

// ---- Coin shop ----

TEST(MessageBoxCoinShopTest, OneRowPerCoinGoodInListOrder) {
  // The coin goods are mixed with advert goods and stand in the reverse of the default order,
  // which shows that the rows follow the list and skip what is not sold for coins.
  ShopDialogScene s({}, {"bonus_chest_ad", "time_warp_1h", "multiplier_boost_ad", "income_x2"});
  s.Load();
  ASSERT_EQ(s.coin->coinShopItems.size(), 2u);
  EXPECT_EQ(s.coin->coinShopItems[0]->gameObject().name(), "CoinShopItem_time_warp_1h");
  EXPECT_EQ(s.coin->coinShopItems[1]->gameObject().name(), "CoinShopItem_income_x2");
  EXPECT_EQ(s.coin->coinShopItems[1]->titleLabel->text(),
            s.game.app.localization().Get("coin_shop_income_x2_title"));
  EXPECT_EQ(s.coin->GetDefaultButton(), &s.coin->buttons[0]->gameObject());
  // The coin rows are linked downwards, while those of the crystal shop are linked left and right.
  EXPECT_EQ(s.coin->buttons[0]->neighbour(engine::MoveDirection::Down), s.coin->buttons[1]);
}

TEST(MessageBoxCoinShopTest, AListWithoutCoinGoodsGivesAnEmptyShop) {
  ShopDialogScene s({}, {"bonus_chest_ad"});
  s.Load();
  EXPECT_TRUE(s.coin->coinShopItems.empty());
  // No row means no default button. Opening and closing must cope with the null result.
  EXPECT_EQ(s.coin->GetDefaultButton(), nullptr);
  s.coin->Show();
  s.Step();
  EXPECT_TRUE(s.coin->IsOpen());
  s.coin->Close();
  EXPECT_FALSE(s.coin->IsOpen());
}

TEST(MessageBoxCoinShopTest, APurchaseClosesTheShopARefusedOneKeepsItOpen) {
  ShopDialogScene s;
  s.Load();
  s.coin->Show();
  s.Step();
  // Index 1 because the default list names income_x2 first and the advert goods get no row here.
  CoinShopItem& warp = *s.coin->coinShopItems[1];  // time_warp_1h, 3 coins
  s.game.coins->SetCoins(2.0);
  // The colour is read before the click, so that the end of the test can tell whether the refusal
  // gave it back.
  const engine::Color ink = warp.priceLabel->color;
  warp.buyButton->Click();
  EXPECT_TRUE(s.coin->IsOpen());
  // The refusal shows: the row shakes and its price is red for a moment.
  EXPECT_TRUE(warp.refused().playing());
  EXPECT_EQ(warp.priceLabel->color, warp.refused().red);
  EXPECT_TRUE(s.game.app.tweens().IsTweening(&warp.transform()));
  // Lets the refusal play to its end. The shake and the red price are temporary, and the row must
  // be usable again afterwards.
  for (int i = 0; i < 60; ++i) {
    s.Step();
  }
  EXPECT_FALSE(warp.refused().playing());
  EXPECT_EQ(warp.priceLabel->color, ink);
  // Exactly the price of 3 coins: the purchase goes through, leaves no coins and adds one hour,
  // 3600 s, of time warp.
  s.game.coins->SetCoins(3.0);
  warp.buyButton->Click();
  EXPECT_FALSE(s.coin->IsOpen());
  EXPECT_EQ(s.game.coins->Coins(), 0.0);
  EXPECT_DOUBLE_EQ(s.game.boosts->TimeWarp(), 3600.0);
}

TEST(MessageBoxCoinShopTest, BackClosesTheOpenShopAndTheCursorStartsOnTheFirstRow) {
  ShopDialogScene s;
  s.Load();
  s.coin->Show();
  s.Step();
  // Opening puts the input selection on the first row, so the shop can be used with keys or a pad
  // at once.
  EXPECT_EQ(s.input.selected(), s.coin->buttons.front());
  s.input.PressBack();
  s.Step();
  s.Step();
  EXPECT_FALSE(s.coin->IsOpen());
}

TEST(MessageBoxCoinShopTest, ClosingAsksForAnInterstitialFromLevelTwo) {
  // A new scene for each level keeps a request made at one level from being counted at the other.
  // Unlike in the crystal shop, no purchase is needed: the shop is opened and closed again.
  for (int level : {1, 2}) {
    ShopDialogScene s;
    s.Load();
    s.game.experience->SetExperience(level, 0.0f);
    s.coin->Show();
    s.Step();
    s.coin->Close();
    // An unforced request is expected here, so a forced one with the same placement would not
    // pass.
    const bool asked = !s.ads.requests.empty() &&
                       s.ads.requests.back().placement == Placements::COIN_SHOP_CLOSE &&
                       !s.ads.requests.back().forced;
    EXPECT_EQ(asked, level >= 2) << level;
  }
}

}  // namespace
