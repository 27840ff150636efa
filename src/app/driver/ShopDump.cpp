/*
 * Builds a JSON snapshot of the crystal shop from two sources: the shop model in the scene's
 * container gives prices and the advert cooldown, while the dialog object gives the rows and their
 * modes. Either may be absent, and the result then still has the same top-level keys, with
 * defaults. Nothing is changed in the shop's rows here.
 */
#include "app/driver/ShopDump.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/core/EnumTraits.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/CrystalShopItem.h"
#include "game/shops/ICrystalShopCommodity.h"
#include "game/shops/MessageBoxCoinShop.h"
#include "game/shops/MessageBoxCrystalShop.h"
#include "game/shops/ShopElementMode.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

const char* ModeName(game::ShopElementMode mode) {
  switch (mode) {
    case game::ShopElementMode::LOCKED:
      return "LOCKED";
    case game::ShopElementMode::FOR_AD:
      return "FOR_AD";
    case game::ShopElementMode::FREE:
      return "FREE";
    case game::ShopElementMode::NORMAL:
      return "NORMAL";
  }
  // Reached only by a value outside the four cases, which then reads as locked.
  return "LOCKED";
}

// Prices are shown rounded to cents, as the player reads them; an overflowed one is null.
Json Price(double value) {
  if (!std::isfinite(value)) {
    return nullptr;
  }
  // 1234.567 becomes 123456.7, rounds to 123457 and gives 1234.57.
  const double cents = std::round(value * 100.0) / 100.0;
  // A whole price is written as an integer, 30 and not 30.0. The bound, 2^53, keeps the cast well
  // inside int64_t; larger prices stay doubles.
  if (std::floor(cents) == cents && std::fabs(cents) < 9007199254740992.0) {
    return static_cast<int64_t>(cents);
  }
  return cents;
}

}  // namespace

Json DumpShop(engine::Scene* scene) {
  Json shop = Json::object();
  engine::Container* container = scene != nullptr ? &scene->container() : nullptr;
  // IsResolved is asked first, so Resolve is called only for a model that already exists.
  const game::CrystalShop* model =
      container != nullptr && container->IsResolved<game::CrystalShop>()
          ? container->Resolve<game::CrystalShop>()
          : nullptr;
  const game::MessageBoxCrystalShop* dialog =
      scene != nullptr ? scene->FindObjectOfType<game::MessageBoxCrystalShop>(true) : nullptr;
  const game::MessageBoxCoinShop* coinDialog =
      scene != nullptr ? scene->FindObjectOfType<game::MessageBoxCoinShop>(true) : nullptr;
  Json rows = Json::array();
  if (dialog != nullptr) {
    for (const game::CrystalShopItem* row : dialog->buttons) {
      Json entry = Json::object();
      entry["name"] = game::MessageBoxCrystalShop::RowName(*row);
      entry["mode"] = ModeName(row->mode);
      // A row without a commodity counts as no element and gets null for price and currency, as
      // does any row when the model is missing.
      const bool element = row->commodity != nullptr &&
                           row->commodity->kind() == game::ICrystalShopCommodity::Kind::Element;
      if (element && model != nullptr) {
        const game::CrystalPrice price = model->GetElementPrice(row->elementId);
        entry["price"] = Price(price.value);
        entry["currency"] = price.type == game::ElementType::Life ? "Life" : "Inanimate";
      } else {
        entry["price"] = nullptr;
        entry["currency"] = nullptr;
      }
      // A locked row says what it waits for, as the player reads it on the row.
      if (row->mode == game::ShopElementMode::LOCKED && row->commodity != nullptr) {
        // Unlike price, this key is left out of the other rows rather than set to null.
        entry["locked"] = row->commodity->LockedReason();
      }
      rows.push_back(std::move(entry));
    }
  }
  shop["rows"] = std::move(rows);
  // Without a model the cooldown reads as over: allowed, with 0 seconds left.
  shop["elementForAdAllowed"] = model != nullptr ? model->ElementForAdAllowed() : true;
  // Whole seconds, rounded up, as the locked rows count them down.
  shop["elementForAdSecondsLeft"] =
      model != nullptr ? static_cast<int64_t>(std::ceil(model->ElementForAdSecondsLeft())) : 0;
  shop["crystalShopOpen"] = dialog != nullptr && dialog->IsOpen();
  shop["coinShopOpen"] = coinDialog != nullptr && coinDialog->IsOpen();
  return shop;
}

}  // namespace app
