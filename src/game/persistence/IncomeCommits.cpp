#include "game/persistence/IncomeCommits.h"

#include "engine/store/KeyValueStore.h"
#include "game/core/PlayTimeRecorder.h"
#include "game/economy/StoredTemporaryMultiplier.h"
#include "game/persistence/SaveLoad.h"

namespace game {

void DeferIncomeCommits(engine::KeyValueStore& store) {
  // The balances are stored under the names of the families (SaveLoad).
  store.SetDeferrable("Inanimate");
  store.SetDeferrable("Life");
  store.SetDeferrable(SaveLoad::LAST_SAVE_TIME);
  // Written with every commit and once a second, so that it travels with the income it paid.
  store.SetDeferrable(PlayTimeRecorder::kKey);
  // The seconds left of a boost, rewritten once a second while it runs.
  store.SetDeferrable(StoredTemporaryMultiplier::kKey);
}

}  // namespace game
