#pragma once

#include <string>

#include "game/economy/ChangeDelegate.h"
#include "game/field/ElementType.h"

namespace game {

// The crystals of one element family: Inanimate elements earn blue crystals, Life elements
// violet ones. One record per family, listed in the scene's ResourceManager, which is the only
// place balances change.
class Resource {
 public:
  Resource() = default;
  Resource(ElementType type, std::string icon) : type(type), icon(std::move(icon)) {}
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

  ElementType type = ElementType::Inanimate;
  std::string icon;                    // sprite name of the currency, for price tags and pop-ups
  double offlineTimeMultiplier = 0.0;  // authored with the record; nothing reads it
  double offlineEarnings = 0.0;        // the crystals last counted for a time away
  // Runs after every change of the balance, whatever made it.
  ChangeDelegate OnChange;

  double value() const { return _value; }
  // Replaces the balance, then runs OnChange.
  void SetValue(double value) {
    _value = value;
    OnChange.Invoke();
  }

 private:
  double _value = 0.0;
};

}  // namespace game
