#pragma once

namespace engine {
class KeyValueStore;
}

namespace game {

// The stored values that change with every income payout: the two crystal balances and the
// times of the last save and of the last play written beside them. Steady income alone then reaches
// the disk at most once a second (engine::App::kDeferredCommitSeconds) instead of with every paying
// frame; any other change (a merge, a purchase, the field, an option, coins) still commits at the
// end of its frame, and focus loss, pause and quit commit at once.
void DeferIncomeCommits(engine::KeyValueStore& store);

}  // namespace game
