#pragma once

#include <string>

namespace engine {
class App;
}

namespace app {

struct SimulatedAds;

// The driver's dump line: one compact JSON object describing the running game, with the members
// tag, frame, store (every stored key), field (one array per row of {"type", "element"}),
// balances, level, multiplier, dialogs, labels and tutorial, then scene and ads, then hudButtons
// (every HUD button: shown, interactable) and, while a tutorial runs, tutorialPointer, then shop
// and clock (the game clock's local reading with its UTC offset, to the millisecond), then
// dialogsClosing (those of dialogs that were closed and are still disappearing). Kinds the
// active scene has not made yet show the values a fresh one starts with; without a field, field is
// [].
std::string DumpGame(const std::string& tag, engine::App& app, const SimulatedAds& ads);

}  // namespace app
