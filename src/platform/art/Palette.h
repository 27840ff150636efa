#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace platform {

// The colours one edition's art is painted in. "lumenta" is cool night-sky blues and teals,
// "brimvale" warm earthy greens and ambers.
struct Palette {
  std::string name{};
  // Element discs: hue in degrees per family (family index modulo the count).
  float familyHues[2]{};
  engine::Color ground{}, groundSpeck{}, groundDark{};
  engine::Color grass{}, grassBlade{}, grassDark{};
  engine::Color gold{}, goldLight{};
  engine::Color shallow{}, shallowFoam{};
  engine::Color waterDeep{}, waterLight{}, waterGlint{};
  engine::Color selection{};
  engine::Color highlight{};
  engine::Color addCell{};
  engine::Color invisible{};
  engine::Color wood{}, woodDark{}, metal{};
  engine::Color panelTop{}, panelBottom{}, panelRim{};
  engine::Color buttonTop{}, buttonBottom{}, buttonRim{};
  engine::Color backgroundTop{}, backgroundBottom{}, backgroundAccent{};

  // The palette of that name; false for an unknown name (out unchanged).
  static bool ByName(std::string_view name, Palette& out);
};

}  // namespace platform
