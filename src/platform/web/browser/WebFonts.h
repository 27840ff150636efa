#pragma once

#include <string_view>

namespace platform {

// Tells the page which language the game plays in, so it loads that language's fonts (the
// Chinese, Japanese and Korean faces are fetched only for their language; web/mergegame.js).
// When a face arrives the page redraws the texts with it (mergegame_fonts_arrived).
void UseLanguageFonts(std::string_view language);

}  // namespace platform
