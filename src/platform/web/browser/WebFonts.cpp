/*
 * Passes the game's language to the page's hook, if there is one.
 */
#include "platform/web/browser/WebFonts.h"

#include <emscripten.h>

#include <string>

// clang-format off
EM_JS(void, mergegame_page_language, (const char* language), {
  if (Module.mergegameLanguage) Module.mergegameLanguage(UTF8ToString(language));
});
// clang-format on

namespace platform {

// The copy adds the terminating zero UTF8ToString reads up to, which a string_view may lack.
void UseLanguageFonts(std::string_view language) {
  mergegame_page_language(std::string(language).c_str());
}

}  // namespace platform
