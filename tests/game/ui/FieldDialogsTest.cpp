/*
 * Tests the dialogs that act on the field: buying a cell with crystals or a video, the notice that
 * there is no room, and the destroy confirmation. Fixtures build a dialog detached, wire its
 * buttons and labels, and add it to the real scene, so a press runs through the real shop, field,
 * game manager and bus. Tests open a dialog by event, direct call, tap or drag, then compare the
 * cell count, balance and listeners with what they were before. A recording advert provider stands
 * in where the outcome of a video matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DialogFixture.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/DoubleExtension.h"
#include "game/economy/ExperienceManager.h"
#include "game/field/FieldDrawer.h"
#include "game/field/PayCell.h"
#include "game/services/AdProvider.h"
#include "game/shops/CrystalShop.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBoxBuyTile.h"
#include "game/ui/MessageBoxDestroyElement.h"
#include "game/ui/SimpleMessageBox.h"

using namespace game;

namespace {

using ui_test::DialogScene;

constexpr ElementType kI = ElementType::Inanimate;

// Records what is asked of it; a rewarded video plays to its end only when one is ready, and its
// reward arrives when the test says so, as a network's would in a later frame.
class FakeAds final : public AdProvider {
 public:
  bool rewardedReady = false;
  std::vector<Placements> rewarded{};
  std::vector<std::pair<Placements, bool>> interstitials{};

  bool isRewardedVideoLoaded() const override { return rewardedReady; }
  bool isInterstitialLoaded() const override { return false; }
  void Init() override {}
  // With no video ready the failure callback runs inside this call, so the dialog hears of it
  // before its own Ad returns. With one ready nothing is called until FinishVideo.
  void ShowRewardedVideo(Placements placement) override {
    rewarded.push_back(placement);
    if (!rewardedReady) {
      InvokeOnce(OnRewardedVideoFail);
    }
  }
  void EnableBanner() override {}
  void DisableBanner() override {}
  void ShowInterstitial(Placements placement, bool forceShow) override {
    interstitials.emplace_back(placement, forceShow);
  }
  void AcceptGDRP() override {}
  // Invokes whatever success callback is set at that moment, which lets a test report the same
  // reward twice.
  void FinishVideo() { InvokeOnce(OnRewardedVideoSuccess); }
};

engine::Button& AddButton(engine::GameObject& window, const char* name) {
  engine::GameObject& o = window.CreateChild(name);
  o.AddComponent<engine::RectTransform>().sizeDelta = {200.0f, 100.0f};
  return o.AddComponent<engine::Button>();
}

// Holds one buy dialog with its buttons, images and price label in a running scene. The raw
// pointers refer to objects that belong to the scene, so they are valid only as long as the scene
// is.
class BuyTileTest : public ::testing::Test {
 protected:
  // The references are filled in before the object is added, because adding wakes its components.
  // The shop and the dialog stack come from the scene's container, so the tests look at the same
  // instances the game uses.
  BuyTileTest() {
    auto root = DialogScene::DialogObject("MessageBoxBuyTile");
    auto& dialog = root->AddComponent<MessageBoxBuyTile>();
    engine::GameObject& window = *root->FindChild("Window");
    dialog.buttonOk = &AddButton(window, "OK");
    dialog.buttonAd = &AddButton(window, "Ad");
    engine::GameObject& grass = window.CreateChild("GrassImage");
    dialog.grassImage = &grass.AddComponent<engine::Image>();
    engine::GameObject& icon = window.CreateChild("PriceIcon");
    dialog.resourceImage = &icon.AddComponent<engine::Image>();
    engine::GameObject& price = window.CreateChild("Price");
    dialog.priceLabel = &price.AddComponent<engine::Text>();
    root->GetComponent<MessageBox>()->appearAnimation = &s.appear;
    box = &s.Add<MessageBoxBuyTile>(std::move(root));
    shop = &s.f.scene->container().Get<CrystalShop>();
    stack = &s.f.scene->container().Get<DialogStack>();
  }

  // The price of the next cell and the balance it is paid from.
  CrystalPrice Price() const { return shop->GetNextCellPrice(); }
  double Balance(ElementType type) const { return s.f.resources->GetResourceValue(type); }
  // Pays into the currency the next cell costs at the time of the call. The price is read again
  // each time, so a test that buys a cell in between should keep its own copy for comparisons.
  void Fund(double amount) { s.f.resources->AddResourceValue(Price().type, amount); }
  bool Open() const { return box->messageBox->isVisible(); }
  // Counts every subscriber of the event, other objects included, so only differences between two
  // readings tell something about the dialog. FollowsBalance asks about the dialog's own handler.
  size_t BalanceListeners() const {
    return s.f.bus->ListenerCount(GameEvent::RESOURCE_VALUE_CHANGED);
  }
  bool FollowsBalance() const {
    return s.f.bus->IsListening(GameEvent::RESOURCE_VALUE_CHANGED, box,
                                &MessageBoxBuyTile::UpdateOKButtonState);
  }

  DialogScene s;
  MessageBoxBuyTile* box = nullptr;
  CrystalShop* shop = nullptr;
  DialogStack* stack = nullptr;
};

TEST_F(BuyTileTest, TheCrystalFormShowsThePriceAndBuysTheCellThroughTheShop) {
  const CrystalPrice price = Price();
  // Funds exactly the price: this must be enough to enable the button, and it leaves 0 after the
  // purchase.
  Fund(price.value);
  const int32_t cells = s.f.field->GetNumberOfCells();
  s.f.bus->TriggerEvent(GameEvent::SHOW_BUY_TILE_MESSAGEBOX);

  EXPECT_TRUE(Open());
  EXPECT_FALSE(box->adMode);
  // The tutorial-style cursor checks aside, each form points the cursor at the one button it
  // shows.
  EXPECT_EQ(s.cursor->Target(), &box->buttonOk->gameObject());
  EXPECT_TRUE(box->buttonOk->gameObject().activeSelf());
  EXPECT_FALSE(box->buttonAd->gameObject().activeSelf());
  EXPECT_TRUE(box->buttonOk->interactable);
  EXPECT_EQ(box->priceLabel->text(), DoubleExtension::ToShortenedString(price.value));
  // The grass picture must agree with the type of the cell the field will add next, whichever that
  // is.
  EXPECT_EQ(box->grassImage->gameObject().activeSelf(),
            s.f.field->GetNextCellType() == CellType::Grass);
  // In this edition no callback is set, so the confirmation goes to the shop.
  EXPECT_FALSE(box->buyTileCallback);

  box->OK(false);
  box->OK(false);  // a second press on the shrinking window buys nothing more
  EXPECT_EQ(s.f.field->GetNumberOfCells(), cells + 1);
  EXPECT_DOUBLE_EQ(Balance(price.type), 0.0);
  EXPECT_FALSE(FollowsBalance());
}

// Income that covers the price while the dialog is open enables the buy button at once; after
// the dialog has closed a balance change no longer reaches it.
TEST_F(BuyTileTest, TheBuyButtonFollowsTheBalanceOnlyWhileOpen) {
  const CrystalPrice price = Price();
  // Five short of the price, so the later payment of 5 reaches it exactly.
  Fund(price.value - 5.0);
  box->ShowCrystalMode();
  EXPECT_FALSE(box->buttonOk->interactable);
  Fund(5.0);
  EXPECT_TRUE(box->buttonOk->interactable);

  box->Close();
  // The balance no longer covers the price, yet the button stays enabled: a dialog still listening
  // would have disabled it.
  s.f.resources->SubtractResourceValue(price);
  EXPECT_TRUE(box->buttonOk->interactable);
  EXPECT_FALSE(FollowsBalance());
}

TEST_F(BuyTileTest, TheAdvertFormShowsOnlyTheVideoButtonAndGivesNothingWithoutAVideo) {
  const int32_t cells = s.f.field->GetNumberOfCells();
  s.f.bus->TriggerEvent(GameEvent::SHOW_BUY_TILE_MESSAGEBOX_ADMODE);
  EXPECT_TRUE(box->adMode);
  EXPECT_EQ(s.cursor->Target(), &box->buttonAd->gameObject());
  EXPECT_FALSE(box->buttonOk->gameObject().activeSelf());
  EXPECT_TRUE(box->buttonAd->gameObject().activeSelf());
  Fund(Price().value);  // a balance change leaves the advert form's buttons alone
  EXPECT_FALSE(box->buttonOk->gameObject().activeSelf());

  box->Ad();  // no advert provider in this scene: no video, so no cell
  // Half a second of frames gives a delayed close or grant the time to show itself.
  s.f.Run(0.5f);
  EXPECT_TRUE(Open());
  EXPECT_EQ(s.f.field->GetNumberOfCells(), cells);

  const CrystalPrice price = Price();
  // Read after the funding above, so an unchanged balance afterwards proves that the grant took no
  // payment although one could have been made.
  const double balance = Balance(price.type);
  box->Give();  // what a watched video grants: the cell, free of charge
  EXPECT_EQ(s.f.field->GetNumberOfCells(), cells + 1);
  EXPECT_DOUBLE_EQ(Balance(price.type), balance);
  EXPECT_FALSE(Open());
}

TEST_F(BuyTileTest, OpeningAgainWhileOpenStacksNothing) {
  box->ShowCrystalMode();
  // Taken after the first opening, so it already includes the dialog's own subscription.
  const size_t listeners = BalanceListeners();
  box->ShowAdMode();
  box->ShowCrystalMode();
  EXPECT_EQ(BalanceListeners(), listeners);
  EXPECT_EQ(stack->open().size(), 1u);
  EXPECT_FALSE(box->adMode);
  box->Close();
  // Exactly one fewer: three openings made one subscription, and a single Close removes it.
  EXPECT_EQ(BalanceListeners(), listeners - 1);
  EXPECT_FALSE(FollowsBalance());
}

TEST_F(BuyTileTest, AWatchedVideoGivesTheCellAndAnUnwatchedOneLeavesTheDialogOpen) {
  FakeAds ads;
  box->adProvider = &ads;
  const int32_t cells = s.f.field->GetNumberOfCells();
  box->ShowAdMode();
  // No video is ready here, so the request is recorded and fails at once; the dialog must stay
  // open for another try.
  box->Ad();
  EXPECT_EQ(ads.rewarded,
            (std::vector<AdProvider::Placements>{AdProvider::Placements::MESSAGE_BOX_BUY_CELL}));
  EXPECT_TRUE(Open());
  EXPECT_EQ(s.f.field->GetNumberOfCells(), cells);

  ads.rewardedReady = true;
  box->Ad();
  EXPECT_TRUE(Open());  // the video plays; nothing until its reward
  ads.FinishVideo();
  EXPECT_FALSE(Open());
  EXPECT_EQ(s.f.field->GetNumberOfCells(), cells + 1);
  ads.FinishVideo();  // a reward reported twice gives one cell
  EXPECT_EQ(s.f.field->GetNumberOfCells(), cells + 1);
}

TEST_F(BuyTileTest, LeavingAsksForAnInterstitialFromLevelTwo) {
  FakeAds ads;
  box->adProvider = &ads;
  auto& experience = s.f.scene->container().Get<ExperienceManager>();
  using P = AdProvider::Placements;
  // One way of leaving the dialog: the player's level, whether the purchase is confirmed or the
  // dialog closed, and how many interstitials should have been requested.
  struct Case {
    int32_t level;
    bool confirm;
    size_t asked;
  };
  for (const Case c : {Case{1, false, 0}, Case{1, true, 0}, Case{2, false, 1}, Case{2, true, 1}}) {
    SCOPED_TRACE(std::to_string(c.level) + (c.confirm ? " confirm" : " cancel"));
    // The provider outlives the loop pass, so its record is emptied to count only this case's
    // requests.
    ads.interstitials.clear();
    experience.SetExperience(c.level, 0.0f);
    box->ShowCrystalMode();
    if (c.confirm) {
      box->OK(false);
    } else {
      box->Close();
    }
    ASSERT_EQ(ads.interstitials.size(), c.asked);
    // The list is empty below level two, and front() on an empty vector is undefined.
    if (c.asked > 0) {
      EXPECT_EQ(ads.interstitials.front(), std::make_pair(P::MESSAGE_BOX_BUY_TILE, false));
    }
  }
}

// The second edition sells the cell under the pay cell, through the game manager, both from the
// bus events and from a tap on the pay cell itself.
class BrimvaleBuyTileTest : public BuyTileTest {
 protected:
  // The base fixture has already built the scene when this body runs. The skin is switched before
  // NewCell, so that the cell is made under the second edition's rules.
  BrimvaleBuyTileTest() {
    s.f.skins->skin = SKINS::BRIMVALE;
    s.f.field->NewCell(true);  // the pay cell, as BuyTileAvailable places it
    payCell = s.f.gameManager->buyCell;
  }
  Cell* payCell = nullptr;
};

TEST_F(BrimvaleBuyTileTest, BothEventsRouteTheConfirmationToTheGameManager) {
  // Stops the test here, since the pointer is dereferenced further down.
  ASSERT_NE(payCell, nullptr);
  for (GameEvent opening :
       {GameEvent::SHOW_BUY_TILE_MESSAGEBOX, GameEvent::SHOW_BUY_TILE_MESSAGEBOX_ADMODE}) {
    s.f.bus->TriggerEvent(opening);
    EXPECT_TRUE(box->buyTileCallback);
    // Closes before the next pass, so the second event opens the dialog anew instead of switching
    // the form of an open one.
    box->Close();
  }
  Fund(Price().value);
  box->ShowCrystalMode();
  box->OK(false);
  // The same cell object stays in the field and only changes its type, to the ordinary one for its
  // position, so the old pointer can still be read.
  EXPECT_EQ(payCell->type, s.f.field->OrdinaryType(payCell->position.x, payCell->position.y));
  EXPECT_NE(s.f.gameManager->buyCell, payCell);  // the next pay cell stands elsewhere
  EXPECT_NE(s.f.gameManager->buyCell, nullptr);
}

TEST_F(BrimvaleBuyTileTest, TappingThePayCellOpensTheCrystalFormUnlessADialogIsUp) {
  ASSERT_NE(s.f.gameManager->payCellInstance, nullptr);
  auto* pay = s.f.gameManager->payCellInstance->GetComponent<PayCell>();
  pay->buyTileMessageBox = box;
  // An open message box sets this same flag, so setting it by hand imitates another dialog being
  // up.
  s.f.gameManager->lockElementClicks = true;
  pay->OnPointerUp({});
  EXPECT_FALSE(Open());

  s.f.gameManager->lockElementClicks = false;
  // Starts from the wrong form on purpose: finding false afterwards shows that the tap chose the
  // crystal form.
  box->adMode = true;
  pay->OnPointerUp({});
  EXPECT_TRUE(Open());
  EXPECT_FALSE(box->adMode);
  EXPECT_TRUE(box->buyTileCallback);
}

// In the second edition a small field that cannot afford its next cell offers no cell when a
// chest finds no room: the player is told instead of the chest silently doing nothing.
TEST(NoMoreSpaceMessageTest, TheSecondEditionSaysWhyASmallFullFieldTakesNoChest) {
  for (const SKINS skin : {SKINS::LUMENTA, SKINS::BRIMVALE}) {
    SCOPED_TRACE(static_cast<int>(skin));
    // A new scene for each edition, so neither the filled field nor an opened message carries
    // over.
    DialogScene s;
    s.f.app.localization().LoadFromText(R"({"no_more_space":"No room"})", "English");
    s.f.skins->skin = skin;
    auto root = DialogScene::DialogObject("SimpleMessageBox");
    auto& simple = root->AddComponent<SimpleMessageBox>();
    simple.title = &root->FindChild("Window")->AddComponent<engine::Text>();
    root->GetComponent<MessageBox>()->appearAnimation = &s.appear;
    s.Add<SimpleMessageBox>(std::move(root));
    for (auto& row : s.f.field->rows) {
      for (auto& cell : row) {
        // Gold in every cell leaves no place for the chest, which makes NewElement return false in
        // both editions; only the message differs.
        cell->type = CellType::Gold;  // a full field of 9 cells
      }
    }
    EXPECT_FALSE(s.f.gameManager->NewElement(std::nullopt, BoxType::CHEST));
    const bool told = skin == SKINS::BRIMVALE;
    EXPECT_EQ(simple.messageBox->isVisible(), told);
    EXPECT_EQ(simple.title->text(), told ? "No room" : "");
  }
}

// Sets up the destroy dialog with a field drawer that is a plain member, not a scene object. Only
// the drawer's icon references are filled, and the icon itself belongs to the scene.
class DestroyElementTest : public ::testing::Test {
 protected:
  DestroyElementTest() {
    // Stored before the dialog is added, so the tutorial already counts as finished when its
    // components wake.
    s.f.app.store().SetInt("tutorial_complete", 1);
    auto root = DialogScene::DialogObject("MessageBoxDestroyElement");
    root->AddComponent<MessageBoxDestroyElement>();
    root->GetComponent<MessageBox>()->appearAnimation = &s.appear;
    box = &s.Add<MessageBoxDestroyElement>(std::move(root));
    icon = &s.f.scene->CreateObject("DestroyIcon").AddComponent<engine::SpriteRenderer>();
    drawer.destroyIconSpriteRenderer = icon;
    drawer.destroyIconTransform = &icon->transform();
    box->fieldDrawer = &drawer;
  }
  DialogScene s;
  FieldDrawer drawer;
  MessageBoxDestroyElement* box = nullptr;
  engine::SpriteRenderer* icon = nullptr;
};

TEST_F(DestroyElementTest, CancelReturnsTheElementAndConfirmDestroysItBothHideTheIcon) {
  // Cancel runs first and confirm second in one scene, so the first pass has to leave cell (0, 0)
  // free for the second.
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirm" : "cancel");
    Element& e = s.f.Place(0, 0, kI, 2);
    // Column -3 lies outside the field, and dropping the element there is what brings up the
    // question.
    s.f.DragElement(e, s.f.CentreOf(-3, 0));  // asks: the dialog opens for the dragged element
    ASSERT_TRUE(box->messageBox->isVisible());
    EXPECT_EQ(box->element, &e);
    // Switched on by hand, so that finding it off later proves that leaving the dialog hid it.
    icon->SetEnabled(true);

    if (confirm) {
      box->OK();
    } else {
      box->Close();
    }
    // Closing and the element's way back take time, so positions and visibility are read only
    // after half a second of frames.
    s.f.Run(0.5f);
    EXPECT_FALSE(icon->enabled());
    EXPECT_FALSE(box->messageBox->isVisible());
    Cell* home = s.f.field->GetCell(0, 0);
    if (confirm) {
      EXPECT_FALSE(e.gameObject().activeSelf());
      EXPECT_EQ(home->element, nullptr);
      EXPECT_EQ(box->element, nullptr);
    } else {
      EXPECT_EQ(home->element, &e);
      EXPECT_EQ(e.transform().position(), s.f.CentreOf(0, 0));
      // After a cancel the element is back in its cell. It is detached and hidden by hand, so the
      // next pass can place a new one there.
      home->element = nullptr;
      e.gameObject().SetActive(false);
    }
  }
}

}  // namespace
