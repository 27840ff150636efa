#pragma once

#include "game/field/ElementType.h"

namespace game {

// A price in crystals: how many, and whose (the family the crystals are named after).
struct CrystalPrice {
  CrystalPrice() = default;
  CrystalPrice(double value, ElementType type) : value(value), type(type) {}

  double value = 0.0;
  ElementType type = ElementType::Inanimate;
};

}  // namespace game
