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

namespace {

using Json = nlohmann::ordered_json;

const char* ModeName(ShopElementMode mode) {
  switch (mode) {
    case ShopElementMode::LOCKED:
      return "LOCKED";
    case ShopElementMode::FOR_AD:
      return "FOR_AD";
    case ShopElementMode::FREE:
      return "FREE";
    case ShopElementMode::NORMAL:
      return "NORMAL";
  }
  return "LOCKED";
}

// Prices are shown rounded to cents, as the player reads them; an overflowed one is null.
Json Price(double value) {
  if (!std::isfinite(value)) {
    return nullptr;
  }
  const double cents = std::round(value * 100.0) / 100.0;
  if (std::floor(cents) == cents && std::fabs(cents) < 9007199254740992.0) {
    return static_cast<int64_t>(cents);
  }
  return cents;
}

}  // namespace

Json DumpShop(engine::Scene* scene) {
  Json shop = Json::object();
  engine::Container* container = scene != nullptr ? &scene->container() : nullptr;
  const CrystalShop* model = container != nullptr && container->IsResolved<CrystalShop>()
                                 ? container->Resolve<CrystalShop>()
                                 : nullptr;
  const MessageBoxCrystalShop* dialog =
      scene != nullptr ? scene->FindObjectOfType<MessageBoxCrystalShop>(true) : nullptr;
  const MessageBoxCoinShop* coinDialog =
      scene != nullptr ? scene->FindObjectOfType<MessageBoxCoinShop>(true) : nullptr;
  Json rows = Json::array();
  if (dialog != nullptr) {
    for (const CrystalShopItem* row : dialog->buttons) {
      Json entry = Json::object();
      entry["name"] = MessageBoxCrystalShop::RowName(*row);
      entry["mode"] = ModeName(row->mode);
      const bool element = row->commodity != nullptr &&
                           row->commodity->kind() == ICrystalShopCommodity::Kind::Element;
      if (element && model != nullptr) {
        const CrystalPrice price = model->GetElementPrice(row->elementId);
        entry["price"] = Price(price.value);
        entry["currency"] = price.type == ElementType::Life ? "Life" : "Inanimate";
      } else {
        entry["price"] = nullptr;
        entry["currency"] = nullptr;
      }
      rows.push_back(std::move(entry));
    }
  }
  shop["rows"] = std::move(rows);
  shop["elementForAdAllowed"] = model != nullptr ? model->ElementForAdAllowed() : true;
  shop["crystalShopOpen"] = dialog != nullptr && dialog->IsOpen();
  shop["coinShopOpen"] = coinDialog != nullptr && coinDialog->IsOpen();
  return shop;
}
