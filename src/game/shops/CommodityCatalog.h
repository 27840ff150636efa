#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/shops/Commodity.h"

namespace engine {
class Resources;
}

namespace game {

// The shop goods of the edition, in the order of GameConfig::commodities. Loaded once at start
// beside the settings and kept for the whole run; the commodities never move once loaded, so a
// pointer to one stays good as long as the catalogue lives.
class CommodityCatalog {
 public:
  // Reads config/commodities/<name>.json for every name, strictly (see ParseCommodity). The
  // list must hold at least one good the coin shop sells. On failure returns false, keeps the
  // catalogue as it was and sets error to one line naming the file and the field.
  bool Load(const engine::Resources& resources, const std::vector<std::string>& names,
            std::string& error);

  const std::vector<Commodity>& commodities() const { return commodities_; }
  // The first commodity of that kind in list order, or null when the list has none.
  const Commodity* Find(CommodityType type) const;

 private:
  std::vector<Commodity> commodities_{};
};

// Reads one commodity file's text. Every field (type, icon, title_key, description_key, price,
// value) must be present with its type and nothing else may appear; type is a member name of
// CommodityType; price is a finite number of at least 0; value is finite, and greater than 0
// for the two coin-priced kinds. name becomes the commodity's asset name. On failure returns
// false and sets error to "commodity: <fileName>: field "<field>" <what>".
bool ParseCommodity(std::string_view text, std::string_view fileName, std::string name,
                    Commodity& out, std::string& error);

}  // namespace game
