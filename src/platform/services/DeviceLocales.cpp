/*
 * Builds the list of preferred locales from environment variables and asks SDL only when they
 * yield nothing. The parsing takes its variable lookup as a parameter; DesktopLocales passes the
 * process's own.
 */
#include "platform/services/DeviceLocales.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

bool IsCLocale(std::string_view name) {
  // The dot belongs to the prefix, so "C.UTF-8" matches and "Cx" does not.
  return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

}  // namespace

std::vector<std::string> LocalesFromEnvironment(
    const std::function<const char*(const char*)>& getenv) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  std::vector<std::string> out;
  const char* language = getenv("LANGUAGE");
  // LANGUAGE on its own yields nothing; it only refines a locale that is set.
  if (language != nullptr && !IsCLocale(locale) && !locale.empty()) {
    std::string_view rest = language;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string_view item = rest.substr(0, colon);
      if (!item.empty()) {
        out.emplace_back(item);
      }
      // For "de_AT:de" the first pass leaves "de"; the second finds no colon, takes it whole and
      // ends the loop.
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
  }
  if (!locale.empty()) {
    out.push_back(locale);
  }
  return out;
}

std::vector<std::string> DesktopLocales() {
  std::vector<std::string> out =
      LocalesFromEnvironment([](const char* name) { return std::getenv(name); });
  // "C" counts as an answer too, so LC_ALL=C keeps SDL from being asked.
  if (!out.empty()) {
    return out;
  }
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // An entry with a null language ends SDL's array, which is freed as one block.
    for (const SDL_Locale* l = locales; l->language != nullptr; ++l) {
      out.push_back(l->country != nullptr ? std::string(l->language) + "-" + l->country
                                          : std::string(l->language));
    }
    SDL_free(locales);
  }
  return out;
}

}  // namespace platform
