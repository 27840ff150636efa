#pragma once

#include <string>

namespace game {

class CrystalShopItem;

// A good of the crystal shop, one per dialog row: it decides its row's mode and handles the
// row's button. The row owns it and calls Init when it first runs, Buy on a tap of its button
// and Destroy when it goes, which ends everything Init subscribed.
class ICrystalShopCommodity {
 public:
  // What the good is, for the dialog's order of rows and the names rows go by.
  enum class Kind { Element, BonusChest, MultiplierBoost };

  virtual ~ICrystalShopCommodity() = default;

  virtual Kind kind() const = 0;
  virtual void Init(CrystalShopItem& item) = 0;
  virtual void Destroy() = 0;
  virtual void Buy() = 0;
  // Recomputes the row's mode (and, for an element, its price).
  virtual void UpdatePrice() = 0;
  // The row is in FOR_AD mode.
  virtual bool IsInAdMode() const = 0;
  // What a LOCKED row waits for, in the player's words, where the good knows it ("At rank 5",
  // the advert cooldown's time left); empty when it has nothing to say. Read while the row shows.
  virtual std::string LockedReason() const { return {}; }
};

}  // namespace game
