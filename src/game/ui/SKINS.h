#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

// The edition of a scene. Chosen when the scene is prepared; it never changes while it runs.
enum class SKINS : int32_t {
  LUMENTA = 0,  // the default edition
  BRIMVALE = 1,
};

template <>
struct EnumTraits<SKINS> {
  static constexpr std::array entries{ENUM_ENTRY(SKINS, LUMENTA), ENUM_ENTRY(SKINS, BRIMVALE)};
};

// The lower-case name an edition goes by on the command line and in asset file names
// ("lumenta", "brimvale").
std::string_view SkinFileName(SKINS skin);
// The edition called name, in lower case as above; none for an unknown name.
std::optional<SKINS> SkinFromFileName(std::string_view name);

}  // namespace game
