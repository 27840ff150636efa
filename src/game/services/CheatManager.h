#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class CoinsManager;
class ElementDataManager;
class EventManager;
class FieldData;
struct GameConfig;

// The hidden cheat mode. Taps on the invisible buttons of the game screen (CheatAction) come
// here with the button's code. Until the access code is typed the taps only fill the buffer;
// the code counts only as the first eight taps after launch, because the whole buffer is
// compared and never emptied. Once on, for the rest of the run, the same taps evolve elements
// on the field, and the shops sell without enough crystals (they read cheatEnable). Never
// stored: every launch starts with cheat mode off.
//
// A scene component, found among the active objects by the composition.
class CheatManager : public engine::Component {
 public:
  // The buffer keeps the last this many taps.
  static constexpr std::size_t kBufferLength = 10;
  // The value a complete family takes when the two families are compared.
  static constexpr int kCompleteFamily = 10000;
  static constexpr double kGiftCoins = 50.0;

  // The access code; taken from the edition's settings when the component starts.
  std::string CHEAT_CODE = "21212121";
  // The typed codes, at most kBufferLength; never cleared.
  std::string cheatCode{};
  bool cheatEnable = false;

  // Injected, required (the game scene binds them all): never null once injected.
  ElementDataManager* elementDataManager = nullptr;
  EventManager* eventManager = nullptr;
  FieldData* fieldData = nullptr;
  CoinsManager* coinsManager = nullptr;
  const GameConfig* config = nullptr;

  void Inject(engine::Container& c) override;
  void Start() override;

  // One tap on a hidden button. Off: appends the code to the buffer (keeping its last 10
  // characters), logs it, and when the whole buffer equals CHEAT_CODE switches cheat mode on and
  // raises CHEAT_ENABLE. On: code "1" evolves the highest element of the family that is behind
  // (Inanimate on a tie) to one rank above its family's highest on the field; "2" and "3" evolve
  // a random element of the field by one rank, packed or not. Nothing when both families are
  // complete, and nothing for other codes.
  void addCheatCode(const std::string& code);
  // 50 coins, with no category, so no analytics event.
  void GiveCoins();

 private:
  void Evolve(const std::string& code);
};

}  // namespace game
