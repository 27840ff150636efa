/*
 * Names each edition in one switch, and finds an edition by searching the enum's entries through
 * that switch, so both directions agree.
 */
#include "game/ui/SKINS.h"

namespace game {

std::string_view SkinFileName(SKINS skin) {
  switch (skin) {
    case SKINS::LUMENTA:
      return "lumenta";
    case SKINS::BRIMVALE:
      return "brimvale";
  }
  return {};
}

std::optional<SKINS> SkinFromFileName(std::string_view name) {
  for (const auto& entry : EnumTraits<SKINS>::entries) {
    if (SkinFileName(entry.value) == name) {
      return entry.value;
    }
  }
  return std::nullopt;
}

}  // namespace game
