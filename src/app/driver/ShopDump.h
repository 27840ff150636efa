#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// The dump's "shop" member: the crystal shop's rows in display order, each with its driver
// name, mode, price and currency (null for the advert goods, which have no crystal price), the
// shared advertising cooldown flag, and whether each shop dialog is open.
nlohmann::ordered_json DumpShop(engine::Scene* scene);

}  // namespace app
